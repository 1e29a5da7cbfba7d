// A running full-screen saver holds an exclusive lock on a per-user file.
// Previews never take it, so they never block a new start. Other locks of
// the same kind (the hosted copy that plays the music) live beside it.
#include "platform/windowing.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/saver_lock_file.h"

#include <cerrno>
#include <string>
#include <sys/file.h>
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

}  // namespace

int platFindSaverWindow(const char* className) {
    if (heldLock(className)) return 0;  // our own lock does not count against us
    int fd = openSaverLockFile(className, 0);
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
    int fd = openSaverLockFile(className, 1);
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

void adoptSaverLock(const char* className, int fd) {
    for (HeldLock& lock : gHeld) {
        if (lock.fd < 0) {
            lock = HeldLock{className, fd};
            return;
        }
    }
    close(fd);
}

void releaseSaverLocks() {
    for (HeldLock& lock : gHeld) {
        if (lock.fd >= 0) close(lock.fd);
        lock = HeldLock{"", -1};
    }
}
