// 16-bit bottom-up off-screen surfaces. Picture row r (from the top) is memory
// row height - 1 - r; a row is the rounded width long.
#pragma once
#include "platform/gdi.h"
#include "render/pixel_format.h"
#include "texts/texts.h"
#include <cstdint>

struct DibImage {
    uint8_t* block;               // owned heap block: header, colour table, pixel room
    void* info;                   // the block seen as header + colour table
    BitmapInfoHeader* header;
    RgbQuad* colorTable;          // block + 40
    void* bits;                   // pixel memory (the DIB section's once bound)
};

struct Surface {
    DcHandle dc;
    BitmapHandle bitmap;
    DibImage* image;
};

int createDibImage(DibImage** slot, int32_t depth, int32_t width, int32_t height);
void destroyDibImage(DibImage** slot);
int compatibleDIBSURFACE(Surface* surface, BitmapHandle* bitmapSlot, DibImage* image, int blacken, const TextTable& texts);
void destroySurface(Surface* surface);
int createSurface(Surface* surface, int32_t depth, int32_t width, int32_t height, const TextTable& texts);
// Measures the channel layout of a 16-bit surface through its dc into
// *format; other depths leave *format as it is.
void probePixelFormat(DcHandle dc, DibImage* image, int32_t depth, PixelFormat* format);
void copyWords(void* dst, const void* src, uint32_t count);
void fillWords(void* dst, uint32_t value, uint32_t count);

// Convenience views used by the drawing code.
inline uint16_t* surfaceBits(const Surface& s) { return s.image ? (uint16_t*)s.image->bits : nullptr; }
inline int32_t surfaceWidth(const Surface& s) { return s.image ? s.image->header->biWidth : 0; }
inline int32_t surfaceHeight(const Surface& s) { return s.image ? s.image->header->biHeight : 0; }
// Number of 32-bit words in a whole surface.
inline uint32_t surfaceWordCount(const Surface& s) {
    if (!s.image) return 0;
    const BitmapInfoHeader* h = s.image->header;
    return (uint32_t)h->biBitCount * (uint32_t)h->biHeight * (uint32_t)h->biWidth / 32u;
}
