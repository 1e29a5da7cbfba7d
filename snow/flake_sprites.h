// The flake glow: a soft 28 x 28 grey disc computed once at set-up, with 32
// copies at falling strengths. A flake's depth picks the copy it is drawn
// with.
#pragma once
#include "render/surface.h"

#include <cstdint>

constexpr int32_t FlakeSpriteCount = 33;
constexpr int32_t FlakeSpriteSize = 28;

struct FlakeSprites {
    Surface glow[FlakeSpriteCount];  // [0]: full strength, then weaker and weaker
};

// Percentage of sprite i (0..32): floor(100 * (32 - i) / 32).
inline int32_t flakeSpritePercent(int32_t i) { return (3200 - 100 * i) >> 5; }

// The glow's intensity at offset (a, b) from its centre, 0..256:
// floor(256 * e^(-0.2 * sqrt(a^2 + b^2)) + 0.5).
int32_t glowIntensity(int32_t a, int32_t b);

// Fills the 33 sprite surfaces, which must exist and be black, in the
// display's pixel format.
void buildFlakeSprites(FlakeSprites& sprites, const PixelFormat& format);

// Sprite number (0..32) for depth z (at least 16): nearer is brighter.
int32_t spriteIndex(int32_t z);
