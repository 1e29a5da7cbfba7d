#include "snow/random.h"

namespace {
uint32_t gRandomState = 1;  // the C library's state before any seeding
}

void seedRandom(uint32_t seed) { gRandomState = seed; }

int32_t nextRandom() {
    gRandomState = gRandomState * 214013u + 2531011u;  // unsigned: wraps by design
    return (int32_t)((gRandomState >> 16) & 0x7FFFu);
}
