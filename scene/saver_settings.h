// The three settings the scene runs with, as the settings store keeps them:
// one 6-byte value of three signed 16-bit little-endian numbers in this order.
#pragma once
#include <cstdint>

struct SaverSettings {
    int16_t showCharacters;    // 0 off, else on
    int16_t backgroundChoice;  // 0 first station, 1 second, 2 alternate
    int16_t playMusic;         // 0 off, else on
};
static_assert(sizeof(SaverSettings) == 6, "the stored value is 6 bytes");

// What the saver runs with when nothing usable is stored: characters shown,
// the pictures alternating, music on.
inline constexpr SaverSettings kDefaultSettings = {1, 2, 1};
