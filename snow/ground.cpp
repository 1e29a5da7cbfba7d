/*
 * Reads the snow's height in a column from the strip's own pixels, so no separate height map has
 * to be kept in step with the landed glows.
 */
#include "snow/ground.h"

#include "render/blit.h"
#include "render/pixel_format.h"
#include "render/screen_geometry.h"

int32_t whiteRun(const Surface& strip, const PixelFormat& format, int32_t col) {
    const uint16_t* bits = surfaceBits(strip);
    const int32_t pitch = surfaceWidth(strip);
    const uint16_t white = (uint16_t)packColor(format, 255, 255, 255);
    // Bottom-up: the strip's bottom row is the first row in memory.
    int32_t run = 0;
    while (run < WhiteRunLimit && bits[run * pitch + col] == white) ++run;
    return run;
}

int32_t landingLimit(const Surface& strip, const PixelFormat& format, int32_t col, int32_t showCharacters) {
    if (showCharacters == 0) return LandingLimitNoCharacters;
    // Keeps whiteRun from indexing outside the row; such flakes land as on bare ground.
    if (col < 0 || col >= kScreenWidth) return LandingLimitOffScreen;
    // Bare ground gives 16, so a flake lands from py = 241, centre row 480; a full run of 17 gives
    // -1 and lands it from row 463.
    return 16 - whiteRun(strip, format, col);
}

void compositeGroundStrip(Surface& back, const Surface& strip, const PixelFormat& format) {
    blitAdd(format, surfaceBits(back), surfaceWidth(back), surfaceHeight(back), 0, kGroundTop, nullptr, -1, 1,
            surfaceBits(strip), surfaceWidth(strip), surfaceHeight(strip), 0, 0, kScreenWidth, kGroundRows, 1);
}
