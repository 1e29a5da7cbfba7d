#include "snow/flake_drawing.h"

#include "render/blit.h"
#include "render/screen_geometry.h"
#include "snow/ground.h"

namespace {
constexpr ClipRect kScreenClip = {0, 0, kScreenWidth, kScreenHeight};
constexpr ClipRect kStripClip = {0, 0, kScreenWidth, kGroundRows};

// The sprite's top-left corner sits 14 columns left of and 13 rows above the
// glow's centre, which world (0, 0) puts at screen (320, 239).
constexpr int32_t kSpriteLeft = 306;
constexpr int32_t kSpriteTop = 226;

void drawSprite(Surface& dst, const ClipRect* clip, const Surface& sprite, const PixelFormat& format, int32_t x,
                int32_t y) {
    blitAdd(format, surfaceBits(dst), surfaceWidth(dst), surfaceHeight(dst), x, y, clip, 0, 1, surfaceBits(sprite),
            surfaceWidth(sprite), surfaceHeight(sprite), 0, 0, FlakeSpriteSize, FlakeSpriteSize, 1);
}
}  // namespace

FlakeProjection projectFlake(int32_t x, int32_t y, int32_t z) {
    const int32_t d = z + 200;
    return {(x >> 10) * 200 / d, (y >> 10) * 200 / d};
}

void drawFlakes(Surface& back, Surface& ground, FlakePool& pool, const FlakeSprites& sprites,
                const PixelFormat& format, int32_t showCharacters) {
    for (Snowflake& f : pool.slots) {
        if (f.active == 0) continue;
        const FlakeProjection p = projectFlake(f.x, f.y, f.z);
        const int32_t n = landingLimit(ground, format, p.px + 320, showCharacters);
        const Surface& sprite = sprites.glow[spriteIndex(f.z)];
        if (p.py - 224 > n) {
            // Landed: the slot is free, and the glow is left once in the strip
            // where a later flake of this same pass already sees it.
            f.active = 0;
            drawSprite(ground, &kStripClip, sprite, format, p.px + kSpriteLeft, p.py - (kGroundTop - kSpriteTop));
        } else {
            drawSprite(back, &kScreenClip, sprite, format, p.px + kSpriteLeft, p.py + kSpriteTop);
        }
    }
}
