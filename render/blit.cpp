#include "render/blit.h"

#include "render/pixel_format.h"

#include <cstddef>
#include <cstring>

namespace {

// A rectangle after clipping: the first pixel of its top row on each side and
// how far the next row starts from the current one.
struct RowWalk {
    uint16_t* dst;
    const uint16_t* src;
    ptrdiff_t dstStep;
    ptrdiff_t srcStep;
    int32_t width;
    int32_t height;
};

// Clips the destination rectangle (moving the source origin with a cut at the
// left or top) and addresses the first rows. Returns 0 when nothing is left
// to draw. Sums are taken in 64 bits so that no input can overflow them.
int prepareWalk(uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
                const ClipRect* clip, int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
                int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t srcBottomUp,
                RowWalk* walk) {
    int64_t dx = dstX, dy = dstY, sx = srcX, sy = srcY, w = width, h = height;
    if (clip) {
        if (dx < clip->left) {
            w += dx - clip->left;
            if (w <= 0) return 0;
            sx += clip->left - dx;
            dx = clip->left;
        }
        if (dx + w > clip->right) {
            w = clip->right - dx;
            if (w <= 0) return 0;
        }
        if (dy < clip->top) {
            h += dy - clip->top;
            if (h <= 0) return 0;
            sy += clip->top - dy;
            dy = clip->top;
        }
        if (dy + h > clip->bottom) {
            h = clip->bottom - dy;
            if (h <= 0) return 0;
        }
    }
    if (w <= 0 || h <= 0) return 0;

    int64_t dstRow = dstBottomUp ? (int64_t)dstHeight - 1 - dy : dy;
    int64_t srcRow = srcBottomUp ? (int64_t)srcHeight - 1 - sy : sy;
    walk->dst = dstBits + (ptrdiff_t)(dstRow * dstWidth + dx);
    walk->src = srcBits + (ptrdiff_t)(srcRow * srcWidth + sx);
    walk->dstStep = dstBottomUp ? -(ptrdiff_t)dstWidth : (ptrdiff_t)dstWidth;
    walk->srcStep = srcBottomUp ? -(ptrdiff_t)srcWidth : (ptrdiff_t)srcWidth;
    walk->width = (int32_t)w;
    walk->height = (int32_t)h;
    return 1;
}

// Runs `combine` (source pixel, destination pixel -> new destination pixel)
// over the rectangle. The keyed loop selects rather than branches so that the
// compiler can keep it vectorised.
template <class Combine>
void walkPixels(const RowWalk& walk, int32_t key, Combine combine) {
    uint16_t* dst = walk.dst;
    const uint16_t* src = walk.src;
    const int32_t width = walk.width;
    if (key < 0) {
        for (int32_t row = 0; row < walk.height; ++row, dst += walk.dstStep, src += walk.srcStep)
            for (int32_t i = 0; i < width; ++i) dst[i] = (uint16_t)combine((uint32_t)src[i], (uint32_t)dst[i]);
        return;
    }
    const uint32_t k = (uint32_t)key;
    for (int32_t row = 0; row < walk.height; ++row, dst += walk.dstStep, src += walk.srcStep) {
        for (int32_t i = 0; i < width; ++i) {
            uint32_t s = src[i];
            uint32_t d = dst[i];
            dst[i] = (uint16_t)(s == k ? d : combine(s, d));
        }
    }
}

}  // namespace

void blitKeyed(uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
               const ClipRect* clip, int32_t key, int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
               int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t srcBottomUp) {
    RowWalk walk;
    if (!prepareWalk(dstBits, dstWidth, dstHeight, dstX, dstY, clip, dstBottomUp, srcBits, srcWidth, srcHeight, srcX,
                     srcY, width, height, srcBottomUp, &walk))
        return;
    if (key < 0) {
        // Without a key each row is one block move.
        uint16_t* dst = walk.dst;
        const uint16_t* src = walk.src;
        const size_t bytes = (size_t)walk.width * sizeof(uint16_t);
        for (int32_t row = 0; row < walk.height; ++row, dst += walk.dstStep, src += walk.srcStep)
            std::memmove(dst, src, bytes);
        return;
    }
    walkPixels(walk, key, [](uint32_t s, uint32_t) { return s; });
}

void blitAndMask(uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
                 const ClipRect* clip, int32_t key, int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
                 int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t srcBottomUp) {
    RowWalk walk;
    if (!prepareWalk(dstBits, dstWidth, dstHeight, dstX, dstY, clip, dstBottomUp, srcBits, srcWidth, srcHeight, srcX,
                     srcY, width, height, srcBottomUp, &walk))
        return;
    walkPixels(walk, key, [](uint32_t s, uint32_t d) { return s & d; });
}

void blitAdd(uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
             const ClipRect* clip, int32_t key, int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
             int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t srcBottomUp) {
    RowWalk walk;
    if (!prepareWalk(dstBits, dstWidth, dstHeight, dstX, dstY, clip, dstBottomUp, srcBits, srcWidth, srcHeight, srcX,
                     srcY, width, height, srcBottomUp, &walk))
        return;
    const uint32_t r = gPixelFormat.redMask, g = gPixelFormat.greenMask, b = gPixelFormat.blueMask;
    // A channel's sum stays a multiple of its lowest bit, so comparing it with
    // the mask saturates the channel; bits in no mask drop out.
    walkPixels(walk, key, [r, g, b](uint32_t s, uint32_t d) {
        uint32_t sr = (s & r) + (d & r);
        uint32_t sg = (s & g) + (d & g);
        uint32_t sb = (s & b) + (d & b);
        sr = sr > r ? r : sr;
        sg = sg > g ? g : sg;
        sb = sb > b ? b : sb;
        return sr | sg | sb;
    });
}

void blitAddScaled(uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
                   const ClipRect* clip, int32_t key, int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
                   int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t percent,
                   int32_t srcBottomUp) {
    // Zero draws nothing; a negative share has no meaning and draws nothing too.
    if (percent <= 0) return;
    if (percent > 100) percent = 100;
    RowWalk walk;
    if (!prepareWalk(dstBits, dstWidth, dstHeight, dstX, dstY, clip, dstBottomUp, srcBits, srcWidth, srcHeight, srcX,
                     srcY, width, height, srcBottomUp, &walk))
        return;
    const uint32_t factor = (uint32_t)percent * 128u / 100u;  // 100 -> 128, 50 -> 64
    const uint32_t r = gPixelFormat.redMask, g = gPixelFormat.greenMask, b = gPixelFormat.blueMask;
    walkPixels(walk, key, [r, g, b, factor](uint32_t s, uint32_t d) {
        uint32_t sr = ((((s & r) * factor) >> 7) & r) + (d & r);
        uint32_t sg = ((((s & g) * factor) >> 7) & g) + (d & g);
        uint32_t sb = ((((s & b) * factor) >> 7) & b) + (d & b);
        sr = sr > r ? r : sr;
        sg = sg > g ? g : sg;
        sb = sb > b ? b : sb;
        return sr | sg | sb;
    });
}
