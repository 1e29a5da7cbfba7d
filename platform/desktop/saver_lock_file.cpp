#include "platform/desktop/saver_lock_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One saver per user and display, as one saver window per desktop. The
// screen number is left out: hosts start a copy per screen of one display.
void lockName(const char* className, char* name, size_t size) {
    char display[256];
    snprintf(display, sizeof display, "%s", getenv("DISPLAY") ? getenv("DISPLAY") : "");
    char* colon = strrchr(display, ':');
    char* dot = strrchr(display, '.');
    if (colon && dot && dot > colon) *dot = '\0';
    for (char* c = display; *c; ++c)
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || *c == '.')) *c = '_';
    snprintf(name, size, "snowlark-%s-%s.lock", className, display);
}

// The folder open when it is ours and no one else may create names in it;
// the descriptor, or -1.
int openOwnFolder(const char* path, mode_t othersMask) {
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
int openLockFolder(char* where, size_t size) {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        int fd = openOwnFolder(runtime, S_IWGRP | S_IWOTH);
        if (fd >= 0) return fd;
    }
    snprintf(where, size, "/tmp/snowlark-%u", (unsigned)getuid());
    mkdir(where, 0700);
    return openOwnFolder(where, S_IRWXG | S_IRWXO);
}

}  // namespace

int openSaverLockFile(const char* className, int report) {
    char folder[64] = "the runtime folder";
    int dir = openLockFolder(folder, sizeof folder);
    char name[512];
    lockName(className, name, sizeof name);
    int fd = dir < 0 ? -1 : openat(dir, name, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_uid != getuid() || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
    }
    if (dir >= 0) close(dir);
    if (fd < 0 && report)
        fprintf(stderr, "snowlark: the lock %s in %s cannot be used (%s); going on without it\n", name, folder,
                dir < 0 ? "the folder is not this user's own" : "it is not this user's own file");
    return fd;
}
