/*
 * Precomputes one soft glow and derives dimmer copies from it, so that drawing a flake needs only
 * a sprite picked by depth. Sprite 0 is built pixel by pixel from an exponential falloff; the
 * others are scaled from its finished bits, so it has to be filled first.
 */
#include "snow/flake_sprites.h"

#include "render/blit.h"
#include "render/pixel_format.h"

#include <cmath>

int32_t glowIntensity(int32_t a, int32_t b) {
    const double distance = std::sqrt((double)(a * a + b * b));
    return (int32_t)std::floor(256.0 * std::exp(-0.2 * distance) + 0.5);
}

void buildFlakeSprites(FlakeSprites& sprites, const PixelFormat& format) {
    uint16_t greyRamp[256];
    for (uint32_t i = 0; i < 256; ++i) greyRamp[i] = (uint16_t)packColor(format, i, i, i);

    int32_t glowTable[FlakeSpriteSize][FlakeSpriteSize];
    for (int32_t a = 0; a < FlakeSpriteSize; ++a)
        for (int32_t b = 0; b < FlakeSpriteSize; ++b) glowTable[a][b] = glowIntensity(a, b);

    // Memory order; the centre is memory row 14, column 14, which in the
    // bottom-up surface is picture row 13.
    Surface& full = sprites.glow[0];
    uint16_t* bits = surfaceBits(full);
    const int32_t pitch = surfaceWidth(full);
    for (int32_t r = 0; r < FlakeSpriteSize; ++r) {
        for (int32_t k = 0; k < FlakeSpriteSize; ++k) {
            const int32_t a = k > 14 ? k - 14 : 14 - k;
            const int32_t b = r > 14 ? r - 14 : 14 - r;
            // Lifts every value a little; only the centre saturates.
            const int32_t v = (glowTable[a][b] * 272) >> 8;
            // The centre gives 256 * 272 >> 8 = 272, which would index past the ramp without the
            // clamp; a direct neighbour goes from 210 to 223.
            bits[r * pitch + k] = v == 0 ? 0 : greyRamp[v < 255 ? v : 255];
        }
    }

    for (int32_t i = 1; i < FlakeSpriteCount; ++i) {
        Surface& dst = sprites.glow[i];
        blitAddScaled(format, surfaceBits(dst), surfaceWidth(dst), surfaceHeight(dst), 0, 0, nullptr, -1, 1, bits, pitch,
                      surfaceHeight(full), 0, 0, FlakeSpriteSize, FlakeSpriteSize, flakeSpritePercent(i), 1);
    }
}

int32_t spriteIndex(int32_t z) {
    // Depth 16 gives q = 92 and sprite 2; depth 271 gives q = 42 and sprite 18.
    const int32_t q = 20000 / (z + 200);
    const int32_t s = (100 - q) * 32 / 100;
    return s < 0 ? 0 : s;
}
