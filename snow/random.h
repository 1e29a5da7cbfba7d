// The process-wide pseudo-random generator of the snow: a linear congruential
// generator of the C library's classic kind, integers 0 to 32767. Seeded once
// at scene set-up; a tool can seed it with a chosen value for a repeatable run.
#pragma once
#include <cstdint>

void seedRandom(uint32_t seed);
// Next number, 0..32767: state = state * 214013 + 2531011, bits 16 to 30.
int32_t nextRandom();
