// Wall-clock seconds for the random seed, and the tick count for timers.
#include "platform/clock.h"

#include "platform/win32/win32_api.h"

int64_t platTimeSeconds() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // 100 ns units since 1601; the epoch is 11644473600 seconds later.
    uint64_t units = ((uint64_t)now.dwHighDateTime << 32) | now.dwLowDateTime;
    return (int64_t)(units / 10000000ULL) - 11644473600LL;
}

uint64_t platMonotonicMs() { return GetTickCount64(); }
