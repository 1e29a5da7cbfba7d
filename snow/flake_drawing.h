// Drawing the falling flakes in perspective, and landing them on the ground.
#pragma once
#include "render/surface.h"
#include "snow/flake_sprites.h"
#include "snow/flakes.h"

#include <cstdint>

struct FlakeProjection {
    int32_t px;  // screen offset from column 320 of the glow's centre
    int32_t py;  // screen offset from row 239 of the glow's centre
};

// Perspective with focal length and depth offset 200: at depth 0 one world
// unit is one pixel. Divisions truncate toward zero.
FlakeProjection projectFlake(int32_t x, int32_t y, int32_t z);

// Draws every live flake onto the back buffer; with characters shown, a flake
// that reaches the snow lying under it is freed and leaves its glow in the
// ground strip instead. Without characters flakes fall out of the picture.
void drawFlakes(Surface& back, Surface& ground, FlakePool& pool, const FlakeSprites& sprites,
                const PixelFormat& format, int32_t showCharacters);
