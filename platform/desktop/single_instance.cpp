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
std::string lockPath(const char* className) {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    size_t colon = display.rfind(':');
    size_t dot = display.rfind('.');
    if (colon != std::string::npos && dot != std::string::npos && dot > colon) display.resize(dot);
    for (char& c : display)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.')) c = '_';
    std::string name = std::string("snowlark-") + className + "-" + display + ".lock";
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/" + name;
    return "/tmp/" + std::to_string((unsigned)getuid()) + "-" + name;
}

// Opens the lock file without following links and only if it is our own.
int openLockFile(const char* className) {
    std::string path = lockPath(className);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_uid != getuid() || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int platFindSaverWindow(const char* className) {
    if (heldLock(className)) return 0;  // our own lock does not count against us
    int fd = openLockFile(className);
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
    int fd = openLockFile(className);
    if (fd < 0) return 0;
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
