// A stand-in for a component planted by someone else: it says yes to every
// password and leaves a mark in the current directory when it is loaded.
#include <cstdint>
#include <cstdio>

__attribute__((constructor)) static void markLoaded() {
    if (FILE* f = fopen("planted-component-was-loaded", "w")) fclose(f);
}

extern "C" __attribute__((visibility("default"))) int VerifyScreenSavePwd(uint64_t) { return 1; }
extern "C" __attribute__((visibility("default"))) int PwdChangePasswordA(const char*, uint64_t, uint32_t, uint32_t) {
    return 1;
}
