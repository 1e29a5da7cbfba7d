/*
 * Turns channel masks into shifts and widths, then uses those to pack 8-bit colours into pixels.
 * pixelFormatFromMasks has to fill a PixelFormat before packColor can use it.
 */
#include "render/pixel_format.h"

int32_t maskShift(uint32_t mask) {
    // A zero mask has no set bit to stop the loop below, so it must return here.
    if (mask == 0) return 0;
    int32_t shift = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int32_t maskWidth(uint32_t mask) {
    if (mask == 0) return 0;
    // Moves the lowest set bit to bit 0 for counting: 0x07E0 becomes 0x3F, width 6.
    mask >>= maskShift(mask);
    int32_t width = 0;
    while ((mask & 1u) && width < 32) {
        mask >>= 1;
        ++width;
    }
    return width;
}

// With width 5 and shift 11, red 200 becomes 200 >> 3 = 25, stored as 0xC800.
uint32_t packColor(const PixelFormat& f, uint32_t r, uint32_t g, uint32_t b) {
    // A channel of width 0 contributes nothing; widths above 8 do not occur.
    uint32_t red = f.redWidth ? ((r & 0xFF) >> (8 - f.redWidth)) << f.redShift : 0;
    uint32_t green = f.greenWidth ? ((g & 0xFF) >> (8 - f.greenWidth)) << f.greenShift : 0;
    uint32_t blue = f.blueWidth ? ((b & 0xFF) >> (8 - f.blueWidth)) << f.blueShift : 0;
    return red | green | blue;
}

PixelFormat pixelFormatFromMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    PixelFormat f;
    f.redMask = redMask;
    f.greenMask = greenMask;
    f.blueMask = blueMask;
    f.redShift = maskShift(redMask);
    f.greenShift = maskShift(greenMask);
    f.blueShift = maskShift(blueMask);
    f.redWidth = maskWidth(redMask);
    f.greenWidth = maskWidth(greenMask);
    f.blueWidth = maskWidth(blueMask);
    return f;
}
