#include "snow/ground.h"

#include "render/blit.h"
#include "render/pixel_format.h"
#include "scene/scene_state.h"

int32_t whiteRun(int32_t col) {
    const Surface& strip = gScene.surfaces[GroundStrip];
    const uint16_t* bits = surfaceBits(strip);
    const int32_t pitch = surfaceWidth(strip);
    const uint16_t white = (uint16_t)packColor(255, 255, 255);
    // Bottom-up: the strip's bottom row is the first row in memory.
    int32_t run = 0;
    while (run < WhiteRunLimit && bits[run * pitch + col] == white) ++run;
    return run;
}

int32_t landingLimit(int32_t col, int32_t showCharacters) {
    if (showCharacters == 0) return LandingLimitNoCharacters;
    if (col < 0 || col >= 640) return LandingLimitOffScreen;
    return 16 - whiteRun(col);
}

void compositeGroundStrip() {
    Surface& back = gScene.surfaces[BackBuffer];
    const Surface& strip = gScene.surfaces[GroundStrip];
    blitAdd(surfaceBits(back), surfaceWidth(back), surfaceHeight(back), 0, GroundTop, nullptr, -1, 1,
            surfaceBits(strip), surfaceWidth(strip), surfaceHeight(strip), 0, 0, 640, GroundRows, 1);
}
