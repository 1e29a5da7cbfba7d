// The mask with which the characters cut their shapes into the settled snow.
#pragma once
#include "render/pixel_format.h"

#include <cstdint>

// mask[i] = white where sheet[i] is exactly black (transparent), else 0, for
// the first `count` pixels. White and black are the display's packed values.
void buildSheetMask(const PixelFormat& format, uint16_t* mask, const uint16_t* sheet, uint32_t count);
