// The four rectangle operations through which all scene drawing goes. They
// share one parameter list: destination array and rectangle origin, optional
// clip (destination coordinates, right/bottom exclusive), a transparent source
// value (negative: none), and the source array and rectangle. Coordinates are
// top-down picture coordinates; the bottom-up flags say how rows are stored.
#pragma once
#include "render/pixel_format.h"

#include <cstdint>

struct ClipRect {
    int32_t left, top, right, bottom;
};

void blitKeyed(uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
               const ClipRect* clip, int32_t key, int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
               int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t srcBottomUp);

void blitAndMask(uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
                 const ClipRect* clip, int32_t key, int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
                 int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t srcBottomUp);
// blitAndMask through the mask of the source's shape, without making it: the
// destination is and-ed with `keep` where the source pixel is `clear`, and
// turns 0 where it is anything else. (No transparent source value.)
void blitAndShapeMask(uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
                      const ClipRect* clip, uint16_t clear, uint16_t keep, int32_t dstBottomUp,
                      const uint16_t* srcBits, int32_t srcWidth, int32_t srcHeight, int32_t srcX, int32_t srcY,
                      int32_t width, int32_t height, int32_t srcBottomUp);

// The adding blits saturate each channel of `format` on its own.
void blitAdd(const PixelFormat& format, uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
             const ClipRect* clip, int32_t key, int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
             int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t srcBottomUp);

void blitAddScaled(const PixelFormat& format, uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
                   const ClipRect* clip, int32_t key, int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
                   int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t percent,
                   int32_t srcBottomUp);
