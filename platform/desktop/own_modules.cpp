// Neither the current directory nor a search path the environment can change
// is consulted, and a file that others could have replaced is refused.
#include "platform/desktop/own_modules.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string executableFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    path[n] = '\0';
    std::string folder(path);
    size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// Only a regular file (or folder) that no one but its owner may change, and
// whose owner is root or this user.
int trusted(const std::string& path, int wantFolder) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return 0;
    if (wantFolder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return 0;
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return 0;
    return st.st_uid == 0 || st.st_uid == getuid();
}

}  // namespace

void* openOwnModule(const char* file) {
    std::string folder = executableFolder();
    if (!file || folder.empty()) return nullptr;
    std::string libraryFolder = folder + "/lib";
    std::string path = libraryFolder + "/" + file;
    if (!trusted(libraryFolder, 1) || !trusted(path, 0)) return nullptr;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* ownModuleEntry(const char* file, const char* entry) {
    void* module = openOwnModule(file);
    void* function = module ? dlsym(module, entry) : nullptr;
    if (!function) {
        const char* why = dlerror();
        fprintf(stderr, "snowlark: lib/%s did not load: %s\n", file, why ? why : "missing, or open to others");
    }
    return function;
}
