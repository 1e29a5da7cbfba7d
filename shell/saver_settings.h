// The three settings of the saver, stored as one 6-byte value: three signed
// 16-bit little-endian numbers in this order.
#pragma once
#include <cstdint>

struct SaverSettings {
    int16_t showCharacters;    // 0 off, else on
    int16_t backgroundChoice;  // 0 first station, 1 second, 2 alternate
    int16_t playMusic;         // 0 off, else on
};
static_assert(sizeof(SaverSettings) == 6, "the stored value is 6 bytes");

extern SaverSettings gSettings;
