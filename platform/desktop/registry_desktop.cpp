// The settings store on disk: each key is a folder below
// $XDG_CONFIG_HOME/snowlark/registry (or ~/.config/...), each value a file
// "<name>.value" holding the type as 4 little-endian bytes, then the data.
// Folders are made 0700 and files 0600: the store may hold password hashes.
// Folders may be reached through symbolic links (dotfile managers link
// ~/.config), but each must belong to this user and be writable by no one
// else, so no other user can read the store or swap a folder of it.
// A value is replaced by writing a temporary file beside it, flushing it and
// renaming it over the old one, so a reader (or a crash) sees the old value or
// the new one, never a mixture.
#include "platform/registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxOpenKeys = 16;
std::string gOpenKeys[kMaxOpenKeys];  // folder of each open key; empty = free

std::string storeRoot() {
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/snowlark/registry";
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return std::string();
    return std::string(home) + "/.config/snowlark/registry";
}

// A key or value name part must stay inside its folder.
int safeName(const std::string& part) {
    return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos;
}

// The folder at `path`, made 0700 when missing. `othersMask` holds the write
// bits that must be clear: the store's own folders allow no one but the user
// to write; the configuration folder above them may be group-writable, as a
// umask of 002 with a group of the user's own makes it.
int makeFolder(const std::string& path, mode_t othersMask = S_IWGRP | S_IWOTH) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return 0;
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & othersMask) == 0;
}

// Creates every folder of `relative` (parts separated by '\') below `base`.
int makeKeyFolders(std::string base, const char* relative, std::string* folder) {
    std::string rest = relative;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('\\', start);
        if (end == std::string::npos) end = rest.size();
        std::string part = rest.substr(start, end - start);
        if (!part.empty()) {  // "a\\b" and a leading '\' name the same key
            if (!safeName(part)) return 0;
            base += "/" + part;
            if (!makeFolder(base)) return 0;
        }
        start = end + 1;
    }
    *folder = base;
    return 1;
}

int makeParents(const std::string& root) {
    // root is .../snowlark/registry: make it and its two parents as needed.
    size_t registry = root.rfind('/');
    size_t snowlark = root.rfind('/', registry - 1);
    return makeFolder(root.substr(0, snowlark), S_IWOTH) && makeFolder(root.substr(0, registry)) && makeFolder(root);
}

const std::string* keyFolder(RegKey key) {
    if (key < 1 || key > (RegKey)kMaxOpenKeys || gOpenKeys[key - 1].empty()) return nullptr;
    return &gOpenKeys[key - 1];
}

int writeAll(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        data += n;
        length -= (size_t)n;
    }
    return 1;
}

}  // namespace

int platRegCreateKey(RegKey root, const char* subKey, RegKey* key) {
    const char* rootName = root == kRegUsers ? "HKEY_USERS" : root == kRegCurrentUser ? "HKEY_CURRENT_USER" : nullptr;
    std::string base = storeRoot();
    if (!rootName || !subKey || base.empty() || !makeParents(base)) return 0;
    base += std::string("/") + rootName;
    std::string folder;
    if (!makeFolder(base) || !makeKeyFolders(base, subKey, &folder)) return 0;
    for (int i = 0; i < kMaxOpenKeys; ++i) {
        if (gOpenKeys[i].empty()) {
            gOpenKeys[i] = folder;
            *key = (RegKey)(i + 1);
            return 1;
        }
    }
    return 0;
}

int platRegQueryValue(RegKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* length) {
    const std::string* folder = keyFolder(key);
    if (!folder || !name || !safeName(name)) return 0;
    std::string path = *folder + "/" + name + ".value";
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    struct stat st;
    uint8_t header[4];
    int ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 4 &&
             (uint64_t)st.st_size - 4 <= *length && read(fd, header, 4) == 4;
    uint32_t size = ok ? (uint32_t)(st.st_size - 4) : 0;
    ok = ok && (size == 0 || read(fd, data, size) == (ssize_t)size);
    close(fd);
    if (!ok) return 0;
    *length = size;
    if (type) *type = (uint32_t)header[0] | (uint32_t)header[1] << 8 | (uint32_t)header[2] << 16 | (uint32_t)header[3] << 24;
    return 1;
}

int platRegSetValue(RegKey key, const char* name, uint32_t type, const uint8_t* data, uint32_t length) {
    const std::string* folder = keyFolder(key);
    if (!folder || !name || !safeName(name)) return 0;
    std::string path = *folder + "/" + name + ".value";
    std::string temporary = path + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);  // 0600, never an existing file
    if (fd < 0) return 0;
    const uint8_t header[4] = {(uint8_t)type, (uint8_t)(type >> 8), (uint8_t)(type >> 16), (uint8_t)(type >> 24)};
    int ok = writeAll(fd, header, 4) && writeAll(fd, data, length) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return 0;
    }
    // Make the rename itself survive a power cut.
    int dir = open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 1;
}

void platRegCloseKey(RegKey key) {
    if (keyFolder(key)) gOpenKeys[key - 1].clear();
}
