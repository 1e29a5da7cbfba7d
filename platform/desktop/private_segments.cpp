// Every System V shared memory segment this process creates is its user's
// alone (0600) from the moment it exists. SDL makes the window surface's
// segment 0777, which would let any local user read the saver's picture and
// paint on it; this definition, exported from the program, stands in for the
// C library's for SDL and every module loaded later, and passes the request
// on with the mode cut to the owner's own bits.
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

using Shmget = int (*)(key_t, size_t, int);
// Looked up on first use, without the C++ library's guard for statics (the
// launcher links none): threads that race here store the same address.
Shmget gNext = nullptr;

}  // namespace

extern "C" int shmget(key_t key, size_t size, int flags) {
    Shmget next = __atomic_load_n(&gNext, __ATOMIC_ACQUIRE);
    if (!next) {
        next = (Shmget)dlsym(RTLD_NEXT, "shmget");
        __atomic_store_n(&gNext, next, __ATOMIC_RELEASE);
    }
    if (!next) return -1;
    return next(key, size, (flags & ~0777) | (flags & 0600));
}
