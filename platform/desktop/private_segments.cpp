// Every System V shared memory segment this process creates is its user's
// alone (0600) from the moment it exists. SDL makes the window surface's
// segment 0777, which would let any local user read the saver's picture and
// paint on it; this definition, exported from the program, stands in for the
// C library's for SDL and every module loaded later, and passes the request
// on with the mode cut to the owner's own bits.
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

extern "C" int shmget(key_t key, size_t size, int flags) {
    using Shmget = int (*)(key_t, size_t, int);
    static Shmget next = (Shmget)dlsym(RTLD_NEXT, "shmget");
    if (!next) return -1;
    return next(key, size, (flags & ~0777) | (flags & 0600));
}
