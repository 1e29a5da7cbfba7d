/*
 * Builds off-screen surfaces whose pixels can be reached both through a device context and as
 * plain memory. createSurface first makes a heap block holding a DIB header, then has
 * compatibleDIBSURFACE create a DIB section from that header and point the image at the section's
 * pixels. probePixelFormat relies on this sharing: it writes through the context and reads the
 * result from memory.
 */
#include "render/surface.h"

#include "platform/windowing.h"
#include "render/pixel_format.h"

#include "platform/memory.h"
#include "texts/texts.h"

#include <cstdlib>
#include <cstring>

// The slot must hold null or a live image, because an old image is destroyed first. On failure the
// slot is left null.
int createDibImage(DibImage** slot, int32_t depth, int32_t width, int32_t height) {
    if (!slot) return 0;
    if (*slot) destroyDibImage(slot);
    DibImage* image = (DibImage*)platAllocate(sizeof(DibImage));
    *slot = image;
    if (!image) return 0;
    image->block = nullptr;

    // Depth 8 gives 256 entries, so pixels start at 40 + 1024 = 1064; depth 16 gives none and they
    // start at 40.
    int32_t entries = depth <= 8 ? (1 << depth) : 0;
    // Rounds up to a multiple of 4 pixels (638 becomes 640), so rows need no padding and biWidth
    // is also the row stride.
    int32_t roundedWidth = (width + 3) & ~3;
    size_t bytes = (size_t)(depth / 8) * (size_t)roundedWidth * (size_t)height + 4u * (size_t)entries + 40u;
    uint8_t* block = (uint8_t*)platAllocate(bytes);
    if (!block) {
        platFree(image);
        *slot = nullptr;
        return 0;
    }
    image->block = block;
    image->info = block;
    image->header = (BitmapInfoHeader*)block;
    image->colorTable = (RgbQuad*)(block + 40);
    image->bits = block + 40 + 4 * entries;

    BitmapInfoHeader* h = image->header;
    memset(h, 0, sizeof *h);
    h->biSize = 40;
    h->biWidth = roundedWidth;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = (uint16_t)depth;
    h->biCompression = 0;
    for (int32_t i = 0; i < entries; ++i) {
        image->colorTable[i].blue = (uint8_t)i;
        image->colorTable[i].green = (uint8_t)i;
        image->colorTable[i].red = (uint8_t)i;
    }
    return 1;
}

void destroyDibImage(DibImage** slot) {
    if (!slot || !*slot) return;
    platFree((*slot)->block);
    platFree(*slot);
    *slot = nullptr;
}

int compatibleDIBSURFACE(Surface* surface, BitmapHandle* bitmapSlot, DibImage* image, int blacken, const TextTable& texts) {
    if (*bitmapSlot) {
        platDeleteBitmap(*bitmapSlot);
        *bitmapSlot = 0;
    }
    if (surface->dc) {
        platDeleteDc(surface->dc);
        surface->dc = 0;
    }
    DcHandle screen = platGetScreenDc();
    surface->dc = platCreateMemoryDc(screen);
    if (surface->dc) {
        void* bits = nullptr;
        *bitmapSlot = platCreateDibSection(surface->dc, image->header, &bits);
        if (*bitmapSlot) {
            // From here the pixels belong to the bitmap, not to the heap block, and deleting the
            // bitmap invalidates this pointer.
            image->bits = bits;
            platSelectBitmap(surface->dc, *bitmapSlot);
            if (blacken) platFillBlack(surface->dc, image->header->biWidth, image->header->biHeight);
            platReleaseScreenDc(screen);
            return 1;
        }
    }
    platMessageBox(platGetActiveWindow(), textOf(texts, TextDibHdcFailed), textOf(texts, TextCaptionCompatibleDib));
    platReleaseScreenDc(screen);
    return 0;
}

// Handles are zeroed once released, so a second call does nothing.
void destroySurface(Surface* surface) {
    if (surface->image) destroyDibImage(&surface->image);
    if (surface->bitmap) {
        platDeleteBitmap(surface->bitmap);
        surface->bitmap = 0;
    }
    if (surface->dc) {
        platDeleteDc(surface->dc);
        surface->dc = 0;
    }
}

// The surface's fields must be zero or live on entry, since the old contents are released first.
int createSurface(Surface* surface, int32_t depth, int32_t width, int32_t height, const TextTable& texts) {
    destroySurface(surface);
    if (!createDibImage(&surface->image, depth, width, height)) {
        platMessageBox(0, textOf(texts, TextSurfaceCreateFailed), textOf(texts, TextCaptionCheck));
        return 0;
    }
    if (!compatibleDIBSURFACE(surface, &surface->bitmap, surface->image, 1, texts)) {
        // The failed step may leave a context behind; this releases it together with the image.
        destroySurface(surface);
        platMessageBox(0, textOf(texts, TextSurfaceGdiFailed), textOf(texts, TextCaptionCheck));
        return 0;
    }
    return 1;
}

void probePixelFormat(DcHandle dc, DibImage* image, int32_t depth, PixelFormat* format) {
    if (depth != 16) return;  // the saver only ever probes its 16-bit back buffer
    const BitmapInfoHeader* h = image->header;
    // The probe overwrites this pixel three times, so its colour is kept and put back at the end.
    ColorRef saved = platGetPixel(dc, 0, 0);
    // The top-left pixel is the first of the last memory row.
    const uint16_t* p = (const uint16_t*)image->bits + (size_t)(h->biHeight - 1) * (size_t)h->biWidth;
    // A ColorRef holds red in its low byte. Full red leaves just the red bits set, so the pixel
    // read back is the mask itself, 0xF800 in a 5-6-5 layout.
    platSetPixel(dc, 0, 0, 0x0000FF);
    uint32_t red = *p;
    platSetPixel(dc, 0, 0, 0x00FF00);
    uint32_t green = *p;
    platSetPixel(dc, 0, 0, 0xFF0000);
    uint32_t blue = *p;
    platSetPixel(dc, 0, 0, saved);
    *format = pixelFormatFromMasks(red, green, blue);
}

// The count is in 32-bit words, two pixels each: a 640 x 480 surface at 16 bits takes 153600. The
// ranges must not overlap.
void copyWords(void* dst, const void* src, uint32_t count) {
    memcpy(dst, src, (size_t)count * 4u);
}

// A 16-bit colour has to be repeated in both halves of the value to fill every pixel with it.
void fillWords(void* dst, uint32_t value, uint32_t count) {
    uint32_t* d = (uint32_t*)dst;
    for (uint32_t i = 0; i < count; ++i) d[i] = value;
}
