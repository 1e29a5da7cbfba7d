// Heap, clocks and resources of the desktop process.
#include "platform/clock.h"
#include "platform/common/embedded_resources.h"
#include "platform/memory.h"
#include "platform/resources.h"

#include <cstdlib>
#include <ctime>

// A request for zero bytes becomes one byte, because malloc(0) may itself return null; this way
// null means only that memory ran out.
void* platAllocate(size_t bytes) { return malloc(bytes ? bytes : 1); }
void platFree(void* block) { free(block); }

int64_t platTimeSeconds() { return (int64_t)time(nullptr); }

uint64_t platMonotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Both divisions drop the fraction: 2 s and 999999 ns give 2000 ms.
    return (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u;
}

int platFindResource(int type, int id, const uint8_t** data, uint32_t* size) {
    return findEmbeddedResource(type, id, data, size);
}
