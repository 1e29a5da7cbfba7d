// Converts and scales only the rows of a frame that changed since the last
// one. Snow and the characters leave most of the scene alone from one frame
// to the next; the rest need not be converted, scaled or sent again.
#pragma once
#include "platform/desktop/present_geometry.h"

#include <cstdint>
#include <pixman.h>

enum { kMaxChangedBands = 16 };

struct FrameBands {
    uint16_t* previous;  // the last frame, top-down: what a new row is compared with
    uint32_t* wide;      // the same in 32 bits when scaled, the scaler's source
    int width, height;
    int valid;  // both hold the last frame, drawn in full at the current place
};

// Draws the bottom-up 16-bit 5-5-5 frame (rows of stridePixels) into `area`
// of `target`, all of it when `whole` (or nothing is known of the last one),
// else only the rows that changed. Writes the window rectangles drawn into
// `changed` (at most kMaxChangedBands) and returns their number, -1 on error.
int bandsCompose(FrameBands* bands, const uint16_t* bits, int stridePixels, int width, int height,
                 pixman_image_t* target, PresentRect area, int whole, PresentRect* changed);
// Room for width x height frames, scaled or not, kept while they stay so:
// made before the first frame, its pages can be brought in ahead. 1 ok.
int bandsReserve(FrameBands* bands, int width, int height, int scaled);
void bandsRelease(FrameBands* bands);
// The bottom-up picture as a top-down pixman image (the last row first and a
// negative stride), or null when its rows are not whole 32-bit words.
pixman_image_t* bottomUpFrameImage(const uint16_t* bits, int stridePixels, int width, int height);
