// The display's 16-bit channel layout, measured once per scene set-up from the
// back buffer and handed to whatever packs colours or adds channels.
#pragma once
#include <cstdint>

struct PixelFormat {
    uint32_t redMask, greenMask, blueMask;
    int32_t redShift, greenShift, blueShift;
    int32_t redWidth, greenWidth, blueWidth;
};

int32_t maskShift(uint32_t mask);
int32_t maskWidth(uint32_t mask);
// The pixel for 8-bit channels: each channel keeps its top bits.
uint32_t packColor(const PixelFormat& format, uint32_t r, uint32_t g, uint32_t b);
// The layout with these three masks, shifts and widths derived from them.
PixelFormat pixelFormatFromMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
