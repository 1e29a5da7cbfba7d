// Wall-clock time for the random seed and monotonic time for timers.
#pragma once
#include <cstdint>

int64_t platTimeSeconds();       // seconds since the epoch
uint64_t platMonotonicMs();      // milliseconds, monotonic
