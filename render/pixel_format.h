// The display's 16-bit channel layout, measured once per run.
#pragma once
#include <cstdint>

struct PixelFormat {
    uint32_t redMask, greenMask, blueMask;
    int32_t redShift, greenShift, blueShift;
    int32_t redWidth, greenWidth, blueWidth;
};

extern PixelFormat gPixelFormat;

int32_t maskShift(uint32_t mask);
int32_t maskWidth(uint32_t mask);
// The pixel for 8-bit channels: each channel keeps its top bits.
uint32_t packColor(uint32_t r, uint32_t g, uint32_t b);
// Derives shifts and widths from the three masks.
void setPixelFormatMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
