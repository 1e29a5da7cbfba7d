// Components loaded by name. A name is never handed to the dynamic loader as
// it is: it maps to a fixed file in the program's own library folder, found
// from the executable's real location, and that file is loaded by absolute
// path. Neither the current directory nor a search path the environment can
// change is consulted, and a file that others could have replaced is refused.
#include "platform/library.h"

#include <climits>
#include <dlfcn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ComponentFile {
    const char* name;  // as the program asks for it, any case
    const char* file;  // in <executable folder>/lib
};

const ComponentFile kComponents[] = {
    {"PASSWORD.CPL", "snowlark-password.so"},
    {"MPR.DLL", "snowlark-mpr.so"},
};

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

LibraryHandle platLoadLibrary(const char* name) {
    if (!name) return 0;
    const char* file = nullptr;
    for (const ComponentFile& c : kComponents)
        if (strcasecmp(name, c.name) == 0) file = c.file;
    std::string folder = executableFolder();
    if (!file || folder.empty()) return 0;
    std::string libraryFolder = folder + "/lib";
    std::string path = libraryFolder + "/" + file;
    if (!trusted(libraryFolder, 1) || !trusted(path, 0)) return 0;
    return (LibraryHandle)dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* platGetProcAddress(LibraryHandle library, const char* functionName) {
    if (!library || !functionName) return nullptr;
    return dlsym((void*)library, functionName);
}

void platFreeLibrary(LibraryHandle library) {
    if (library) dlclose((void*)library);
}
