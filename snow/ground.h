// The settled snow: the 640 x 30 ground strip that stands for the bottom 30
// screen rows. Landed flakes add their glow to it until it saturates white;
// the white run at the bottom of a column decides where the next flake lands.
#pragma once
#include "render/surface.h"

#include <cstdint>

constexpr int32_t WhiteRunLimit = 17;       // strip rows 29 up to 13
constexpr int32_t LandingLimitOffScreen = 16;
constexpr int32_t LandingLimitNoCharacters = 44;  // the whole sprite is below the screen

// Consecutive white pixels in strip column col (0..639), from the bottom row
// upwards, at most 17. White is packColor(255, 255, 255) compared as 16 bits.
int32_t whiteRun(const Surface& strip, const PixelFormat& format, int32_t col);

// The landing limit n for a flake whose glow centre is over screen column col:
// it lands when py - 224 > n.
int32_t landingLimit(const Surface& strip, const PixelFormat& format, int32_t col, int32_t showCharacters);

// Adds the whole strip onto the back buffer at the ground line.
void compositeGroundStrip(Surface& back, const Surface& strip, const PixelFormat& format);
