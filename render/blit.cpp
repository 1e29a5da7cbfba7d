#include "render/blit.h"

#include "render/pixel_format.h"

#include <cstddef>
#include <cstring>

// The pixel loops carry most of every frame. On x86-64 each blit is also built
// for AVX2 and the loader picks the variant the processor runs. Everything
// that handles pixel vectors is forced inline into the blit, so that no call
// ever passes a vector between code built for different instruction sets
// (whose calling conventions for vectors differ), in any build. The choice at
// load needs ELF's indirect functions; other object formats get the default.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
#define PIXEL_LOOP_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PIXEL_LOOP_CLONES
#endif
#define PIXEL_INLINE inline __attribute__((always_inline))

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
    // Whole rows of two arrays of that same row length, walked the same way,
    // lie back to back in memory: one long row instead of many short ones.
    if (w == dstWidth && w == srcWidth && walk->dstStep == walk->srcStep && h > 1 && w * h <= INT32_MAX) {
        if (dstBottomUp) {
            walk->dst -= (ptrdiff_t)((h - 1) * w);
            walk->src -= (ptrdiff_t)((h - 1) * w);
        }
        walk->width = (int32_t)(w * h);
        walk->height = 1;
    }
    return 1;
}

// The plain pixel loop, for the scaled add whose products need 32 bits: the
// compiler vectorises it as it can; the keyed loop selects rather than
// branches so that it vectorises too.
template <class Combine>
PIXEL_INLINE void walkPixels(const RowWalk& walk, int32_t key, Combine combine) {
    uint16_t* dst = walk.dst;
    const uint16_t* src = walk.src;
    const int32_t width = walk.width;
    if (key < 0 || key > 0xFFFF) {
        for (int32_t row = 0; row < walk.height; ++row, dst += walk.dstStep, src += walk.srcStep)
            for (int32_t i = 0; i < width; ++i) dst[i] = combine(src[i], dst[i]);
        return;
    }
    const uint16_t k = (uint16_t)key;
    for (int32_t row = 0; row < walk.height; ++row, dst += walk.dstStep, src += walk.srcStep) {
        for (int32_t i = 0; i < width; ++i) {
            uint16_t s = src[i];
            uint16_t d = dst[i];
            uint16_t out = combine(s, d);
            dst[i] = s == k ? d : out;
        }
    }
}

// Rows at least this long are copied with the C library's block move.
constexpr int32_t kBlockMoveMinimum = 256;

// Sixteen pixels handled as one value. The compiler maps the operations onto
// whatever vector registers the target has (two halves on plain x86-64).
typedef uint16_t Lanes __attribute__((vector_size(32)));
constexpr int32_t kLanes = 16;

PIXEL_INLINE Lanes loadLanes(const uint16_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
PIXEL_INLINE void storeLanes(uint16_t* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// Runs `combine`, written for single pixels and for Lanes alike, over the
// rectangle; with Keyed, a source pixel equal to `key` keeps its destination.
// A row of at least 16 pixels goes in groups of 16; its last group, which may
// overlap the one before, is computed from the untouched pixels before
// anything of the row is stored, so every pixel is combined exactly once.
template <bool Keyed, class V, class Combine>
PIXEL_INLINE V combineKeyed(const Combine& combine, V s, V d, uint16_t key) {
    V out = combine(s, d);
    if constexpr (Keyed) out = s == key ? d : out;
    (void)key;
    return out;
}

template <bool Keyed, class Combine>
PIXEL_INLINE void walkLanesKeyed(const RowWalk& walk, uint16_t key, const Combine& combine) {
    uint16_t* dst = walk.dst;
    const uint16_t* src = walk.src;
    const int32_t width = walk.width;
    for (int32_t row = 0; row < walk.height; ++row, dst += walk.dstStep, src += walk.srcStep) {
        if (width < kLanes) {
            for (int32_t i = 0; i < width; ++i) dst[i] = combineKeyed<Keyed>(combine, src[i], dst[i], key);
            continue;
        }
        const int32_t lastGroup = width - kLanes;
        const Lanes last = combineKeyed<Keyed>(combine, loadLanes(src + lastGroup), loadLanes(dst + lastGroup), key);
        for (int32_t i = 0; i < lastGroup; i += kLanes)
            storeLanes(dst + i, combineKeyed<Keyed>(combine, loadLanes(src + i), loadLanes(dst + i), key));
        storeLanes(dst + lastGroup, last);
    }
}

template <class Combine>
PIXEL_INLINE void walkLanes(const RowWalk& walk, int32_t key, const Combine& combine) {
    if (key < 0 || key > 0xFFFF) {  // no source pixel can equal a key outside 0..65535
        walkLanesKeyed<false>(walk, 0, combine);
        return;
    }
    walkLanesKeyed<true>(walk, (uint16_t)key, combine);
}

// One channel of the saturating add: the two masked values are added, and the
// sum is the mask itself when it passes the mask. Only a channel that reaches
// the top bit (0xF800, say) can carry out of 16 bits; the others need no test
// for that. V is a pixel or Lanes.
template <class V>
PIXEL_INLINE V addChannel(V s, V d, uint16_t mask) {
    const V m = V(V{} + mask);  // the mask in every lane: the select below becomes an unsigned minimum
    V sum = V((s & m) + (d & m));
    return sum < m ? sum : m;
}
template <class V>
PIXEL_INLINE V addTopChannel(V s, V d, uint16_t mask) {
    const V m = V(V{} + mask);
    V a = V(s & m);
    V sum = V(a + (d & m));
    return ((sum < a) | (sum > m)) ? m : sum;
}

// The per-pixel operations, for single pixels and for Lanes alike.
struct CopySource {
    template <class V>
    PIXEL_INLINE V operator()(V s, V) const { return s; }
};
struct AndSource {
    template <class V>
    PIXEL_INLINE V operator()(V s, V d) const { return V(s & d); }
};
struct AndShapeMask {
    uint16_t clear, keep;
    template <class V>
    PIXEL_INLINE V operator()(V s, V d) const {
        return s == clear ? V(d & keep) : V(d & 0);
    }
};
// A channel's sum stays a multiple of its lowest bit, so comparing it with
// the mask saturates the channel; bits in no mask drop out.
struct AddChannels {
    uint16_t red, green, blue;
    template <class V>
    PIXEL_INLINE V operator()(V s, V d) const {
        return V(addChannel(s, d, red) | addChannel(s, d, green) | addChannel(s, d, blue));
    }
};
struct AddChannelsToTop {
    uint16_t red, green, blue;
    template <class V>
    PIXEL_INLINE V operator()(V s, V d) const {
        return V(addTopChannel(s, d, red) | addTopChannel(s, d, green) | addTopChannel(s, d, blue));
    }
};

}  // namespace

PIXEL_LOOP_CLONES void blitKeyed(uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
               const ClipRect* clip, int32_t key, int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
               int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t srcBottomUp) {
    RowWalk walk;
    if (!prepareWalk(dstBits, dstWidth, dstHeight, dstX, dstY, clip, dstBottomUp, srcBits, srcWidth, srcHeight, srcX,
                     srcY, width, height, srcBottomUp, &walk))
        return;
    if (key < 0 && walk.width >= kBlockMoveMinimum) {
        // Without a key each row is one block move; short rows go the same way
        // in vector groups, which costs less than a call per row.
        uint16_t* dst = walk.dst;
        const uint16_t* src = walk.src;
        const size_t bytes = (size_t)walk.width * sizeof(uint16_t);
        for (int32_t row = 0; row < walk.height; ++row, dst += walk.dstStep, src += walk.srcStep)
            std::memmove(dst, src, bytes);
        return;
    }
    walkLanes(walk, key, CopySource{});
}

PIXEL_LOOP_CLONES void blitAndMask(uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
                 const ClipRect* clip, int32_t key, int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
                 int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t srcBottomUp) {
    RowWalk walk;
    if (!prepareWalk(dstBits, dstWidth, dstHeight, dstX, dstY, clip, dstBottomUp, srcBits, srcWidth, srcHeight, srcX,
                     srcY, width, height, srcBottomUp, &walk))
        return;
    walkLanes(walk, key, AndSource{});
}

PIXEL_LOOP_CLONES void blitAndShapeMask(uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX,
                                         int32_t dstY, const ClipRect* clip, uint16_t clear, uint16_t keep,
                                         int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
                                         int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width,
                                         int32_t height, int32_t srcBottomUp) {
    RowWalk walk;
    if (!prepareWalk(dstBits, dstWidth, dstHeight, dstX, dstY, clip, dstBottomUp, srcBits, srcWidth, srcHeight, srcX,
                     srcY, width, height, srcBottomUp, &walk))
        return;
    walkLanes(walk, -1, AndShapeMask{clear, keep});
}

PIXEL_LOOP_CLONES void blitAdd(const PixelFormat& format, uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
             const ClipRect* clip, int32_t key, int32_t dstBottomUp, const uint16_t* srcBits, int32_t srcWidth,
             int32_t srcHeight, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t srcBottomUp) {
    RowWalk walk;
    if (!prepareWalk(dstBits, dstWidth, dstHeight, dstX, dstY, clip, dstBottomUp, srcBits, srcWidth, srcHeight, srcX,
                     srcY, width, height, srcBottomUp, &walk))
        return;
    const uint16_t r = (uint16_t)format.redMask, g = (uint16_t)format.greenMask, b = (uint16_t)format.blueMask;
    if ((r | g | b) & 0x8000)
        walkLanes(walk, key, AddChannelsToTop{r, g, b});
    else
        walkLanes(walk, key, AddChannels{r, g, b});
}

PIXEL_LOOP_CLONES void blitAddScaled(const PixelFormat& format, uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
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
    const uint32_t r = format.redMask, g = format.greenMask, b = format.blueMask;
    walkPixels(walk, key, [r, g, b, factor](uint16_t s, uint16_t d) {
        uint32_t sr = ((((s & r) * factor) >> 7) & r) + (d & r);
        uint32_t sg = ((((s & g) * factor) >> 7) & g) + (d & g);
        uint32_t sb = ((((s & b) * factor) >> 7) & b) + (d & b);
        sr = sr > r ? r : sr;
        sg = sg > g ? g : sg;
        sb = sb > b ? b : sb;
        return (uint16_t)(sr | sg | sb);
    });
}
