/*
 * Compares whole packed values, so a pixel even one step off black counts as part of the shape.
 */
#include "characters/sheet_mask.h"

#include "render/pixel_format.h"

void buildSheetMask(const PixelFormat& format, uint16_t* mask, const uint16_t* sheet, uint32_t count) {
    const uint16_t black = (uint16_t)packColor(format, 0, 0, 0);
    const uint16_t white = (uint16_t)packColor(format, 255, 255, 255);
    for (uint32_t i = 0; i < count; ++i) mask[i] = sheet[i] == black ? white : 0;
}
