/*
 * Records each folder and temporary in MadeFiles once it exists on disk, so a run can be undone. A
 * temporary leaves its list when renamed or unlinked; removeMade deletes whatever is still listed.
 * After a success the caller empties the folder list first, or removeMade would try those folders
 * too.
 */
#include "platform/record/record_made_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace record {

int makeFolders(MadeFiles* made, const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(made, path.substr(0, slash))) return 0;
    if (mkdir(path.c_str(), 0777) == 0) {
        made->folders.push_back(path);
        return 1;
    }
    // A path such as "out/" gets here: the recursion has made "out", so mkdir reports EEXIST. That
    // counts as success, and the folder is listed once.
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int makeTemporaryBeside(MadeFiles* made, const std::string& path, std::string* temporary) {
    std::string name = path + ".XXXXXX";
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return 0;
    // The mask can be read only by setting it, so it is put back at once. mkostemp gives mode
    // 0600; a mask of 022 turns that into 0644.
    const mode_t mask = umask(0);
    umask(mask);
    const int ok = fchmod(fd, 0666 & ~mask) == 0;
    close(fd);
    made->temporaries.push_back(name);
    if (!ok) {
        removeTemporary(made, name);
        return 0;
    }
    *temporary = name;
    return 1;
}

int putInPlace(MadeFiles* made, const std::string& temporary, const std::string& path) {
    if (rename(temporary.c_str(), path.c_str()) != 0) return 0;
    auto& list = made->temporaries;
    list.erase(std::remove(list.begin(), list.end(), temporary), list.end());
    return 1;
}

void removeTemporary(MadeFiles* made, const std::string& temporary) {
    unlink(temporary.c_str());
    auto& list = made->temporaries;
    list.erase(std::remove(list.begin(), list.end(), temporary), list.end());
}

void removeMade(MadeFiles* made) {
    for (const std::string& name : made->temporaries) unlink(name.c_str());
    made->temporaries.clear();
    for (auto it = made->folders.rbegin(); it != made->folders.rend(); ++it) rmdir(it->c_str());
    made->folders.clear();
}

}  // namespace record
