// Neither the current directory nor a search path the environment can change
// is consulted, and a file that others could have replaced is refused. Plain
// C, as the launcher links no C++ library.
#include "platform/desktop/own_modules.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder of the executable's real location, into `folder`; 0 none.
int executableFolder(char* folder, size_t size) {
    ssize_t n = readlink("/proc/self/exe", folder, size - 1);
    if (n <= 0) return 0;
    folder[n] = '\0';
    char* slash = strrchr(folder, '/');
    if (!slash) return 0;
    *slash = '\0';
    return 1;
}

// Only a regular file (or folder) that no one but its owner may change, and
// whose owner is root or this user.
int trusted(const char* path, int wantFolder) {
    struct stat st;
    if (lstat(path, &st) != 0) return 0;
    if (wantFolder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return 0;
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return 0;
    return st.st_uid == 0 || st.st_uid == getuid();
}

// `binding`: RTLD_NOW or RTLD_LAZY.
void* openModule(const char* file, int binding) {
    char folder[PATH_MAX];
    if (!file || !executableFolder(folder, sizeof folder)) return nullptr;
    char libraryFolder[PATH_MAX + 8];
    char path[2 * PATH_MAX];
    snprintf(libraryFolder, sizeof libraryFolder, "%s/lib", folder);
    if (snprintf(path, sizeof path, "%s/%s", libraryFolder, file) >= (int)sizeof path) return nullptr;
    if (!trusted(libraryFolder, 1) || !trusted(path, 0)) return nullptr;
    return dlopen(path, binding | RTLD_LOCAL);
}

void* moduleEntry(const char* file, const char* entry, int binding) {
    void* module = openModule(file, binding);
    void* function = module ? dlsym(module, entry) : nullptr;
    if (!function) {
        const char* why = dlerror();
        fprintf(stderr, "snowlark: lib/%s did not load: %s\n", file, why ? why : "missing, or open to others");
    }
    return function;
}

}  // namespace

void* openOwnModule(const char* file) { return openModule(file, RTLD_NOW); }

void* ownModuleEntry(const char* file, const char* entry) { return moduleEntry(file, entry, RTLD_NOW); }

void* ownModuleEntryLazy(const char* file, const char* entry) { return moduleEntry(file, entry, RTLD_LAZY); }
