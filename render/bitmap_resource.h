// Decoding 8-bit BMP pictures (BI_RGB and BI_RLE8) into 16-bit surfaces.
#pragma once
#include "platform/handles.h"
#include "render/pixel_format.h"
#include <cstdint>

// Draws bitmap resource `id` (compiled into the program) whole, at its own
// size, into the surface selected into dc with its top-left corner at (x, y).
// A missing or damaged resource draws what it can and nothing else.
void drawBitmapResource(const PixelFormat& format, DcHandle dc, int32_t x, int32_t y, int32_t id);

// The same from a BMP file held in memory into a bottom-up 16-bit pixel array
// of dstWidth x dstHeight, its colours packed in `format`. Returns 1 when the whole picture was decoded, 0 when
// the file was refused or cut short (what could be drawn stays drawn).
int drawBmpFile(const PixelFormat& format, const uint8_t* data, uint32_t size, uint16_t* dstBits, int32_t dstWidth,
                int32_t dstHeight, int32_t x, int32_t y);
// The same from a picture held without the file header, as a packed DIB:
// the info header at data[0], the pixels at data[pixelOffset].
int drawPackedBmp(const PixelFormat& format, const uint8_t* data, uint32_t size, uint32_t pixelOffset,
                  uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t x, int32_t y);
