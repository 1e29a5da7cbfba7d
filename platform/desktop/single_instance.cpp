// A running full-screen saver holds an exclusive lock on a per-user file.
// Previews never take it, so they never block a new start. Other locks of
// the same kind (the hosted copy that plays the music) live beside it.
#include "platform/windowing.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct HeldLock {
    std::string name;
    int fd;
};
HeldLock gHeld[4] = {{"", -1}, {"", -1}, {"", -1}, {"", -1}};

HeldLock* heldLock(const char* className) {
    for (HeldLock& lock : gHeld)
        if (lock.fd >= 0 && lock.name == className) return &lock;
    return nullptr;
}

// One saver per user and display, as one saver window per desktop. The
// screen number is left out: hosts start a copy per screen of one display.
std::string lockName(const char* className) {
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    size_t colon = display.rfind(':');
    size_t dot = display.rfind('.');
    if (colon != std::string::npos && dot != std::string::npos && dot > colon) display.resize(dot);
    for (char& c : display)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.')) c = '_';
    return std::string("snowlark-") + className + "-" + display + ".lock";
}

// The folder open when it is ours and no one else may create names in it;
// the descriptor, or -1.
int openOwnFolder(const std::string& path, mode_t othersMask) {
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & othersMask)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Locks live where only this user can create names: the runtime folder, else
// a folder of our own in /tmp, made 0700. A folder another user planted
// there (or a link) is refused. `where` names the folder for a message.
int openLockFolder(std::string* where) {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        int fd = openOwnFolder(runtime, S_IWGRP | S_IWOTH);
        if (fd >= 0) return fd;
    }
    *where = "/tmp/snowlark-" + std::to_string((unsigned)getuid());
    mkdir(where->c_str(), 0700);
    return openOwnFolder(*where, S_IRWXG | S_IRWXO);
}

// Opens the lock file without following links and only if it is our own;
// -1 when it cannot be had, said on stderr when `report` is set.
int openLockFile(const char* className, int report) {
    std::string folder = "the runtime folder";
    int dir = openLockFolder(&folder);
    std::string name = lockName(className);
    int fd = dir < 0 ? -1 : openat(dir, name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_uid != getuid() || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
    }
    if (dir >= 0) close(dir);
    if (fd < 0 && report)
        fprintf(stderr, "snowlark: the lock %s in %s cannot be used (%s); going on without it\n", name.c_str(),
                folder.c_str(), dir < 0 ? "the folder is not this user's own" : "it is not this user's own file");
    return fd;
}

}  // namespace

int platFindSaverWindow(const char* className) {
    if (heldLock(className)) return 0;  // our own lock does not count against us
    int fd = openLockFile(className, 0);
    if (fd < 0) return 0;
    int held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

int platClaimSaverLock(const char* className) {
    if (heldLock(className)) return 1;
    HeldLock* slot = nullptr;
    for (HeldLock& lock : gHeld)
        if (lock.fd < 0) slot = &lock;
    if (!slot) return 0;
    int fd = openLockFile(className, 1);
    // A lock no copy of ours holds but that cannot be used either must not
    // keep the saver (or its music) from running: it goes on without it.
    if (fd < 0) return 1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return 0;
    }
    *slot = HeldLock{className, fd};
    return 1;
}

void releaseSaverLocks() {
    for (HeldLock& lock : gHeld) {
        if (lock.fd >= 0) close(lock.fd);
        lock = HeldLock{"", -1};
    }
}
