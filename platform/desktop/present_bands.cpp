#include "platform/desktop/present_bands.h"

#include <cstdlib>
#include <cstring>

namespace {

// Rows that changed, gathered into bands; rows closer than this join one
// band, since a rectangle more costs the X server more than a few rows.
const int kJoinGap = 8;

struct BandList {
    int start[kMaxChangedBands], end[kMaxChangedBands];
    int count;
};

void addRow(BandList* list, int row) {
    if (list->count && row - list->end[list->count - 1] <= kJoinGap) {
        list->end[list->count - 1] = row + 1;
        return;
    }
    if (list->count == kMaxChangedBands) {  // out of bands: stretch the last one
        list->end[list->count - 1] = row + 1;
        return;
    }
    list->start[list->count] = row;
    list->end[list->count] = row + 1;
    list->count++;
}

void composite(pixman_image_t* source, pixman_image_t* target, int sourceX, int sourceY, int x, int y, int width,
               int height) {
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, sourceX, sourceY, 0, 0, x, y, width, height);
}

// The 32-bit colour pixman widens a 5-5-5 pixel to (each 5-bit value to 8
// bits by repeating its top bits), without the unused top byte.
inline uint32_t widened(uint32_t pixel) {
    uint32_t r = (pixel >> 10) & 31, g = (pixel >> 5) & 31, b = pixel & 31;
    r = (r << 3) | (r >> 2);
    g = (g << 3) | (g >> 2);
    b = (b << 3) | (b >> 2);
    return (r << 16) | (g << 8) | b;
}

int rowDiffers(const uint16_t* source, const uint32_t* wide, int width) {
    for (int x = 0; x < width; x++)
        if (widened(source[x]) != (wide[x] & 0xffffff)) return 1;
    return 0;
}

// Brings `wide` up to date with the frame and lists the rows that differ.
// The widening is one to one, so a row that compares equal is unchanged.
int refreshWide(FrameBands* bands, pixman_image_t* frame, const uint16_t* bits, int stridePixels, int width,
                int height, BandList* list) {
    pixman_image_t* wide = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, width, height, bands->wide, width * 4);
    if (!wide) return 0;
    list->count = 0;
    if (!bands->valid) {
        composite(frame, wide, 0, 0, 0, 0, width, height);
        list->start[0] = 0;
        list->end[0] = height;
        list->count = 1;
    } else {
        for (int y = 0; y < height; y++) {
            const uint16_t* source = bits + (size_t)(height - 1 - y) * (size_t)stridePixels;  // bottom-up
            if (!rowDiffers(source, bands->wide + (size_t)y * (size_t)width, width)) continue;
            composite(frame, wide, 0, y, 0, y, width, 1);
            addRow(list, y);
        }
    }
    pixman_image_unref(wide);
    return 1;
}

}  // namespace

pixman_image_t* bottomUpFrameImage(const uint16_t* bits, int stridePixels, int width, int height) {
    if ((stridePixels * 2) % 4 != 0 || ((uintptr_t)bits & 3) != 0) return nullptr;
    uint16_t* last = const_cast<uint16_t*>(bits) + (size_t)(height - 1) * (size_t)stridePixels;
    return pixman_image_create_bits_no_clear(PIXMAN_x1r5g5b5, width, height, (uint32_t*)last, -stridePixels * 2);
}

int bandsCompose(FrameBands* bands, const uint16_t* bits, int stridePixels, int width, int height,
                 pixman_image_t* target, PresentRect area, int whole, PresentRect* changed) {
    if (width <= 0 || height <= 0 || area.width <= 0 || area.height <= 0) return -1;
    if (!bands->wide || bands->width != width || bands->height != height) {
        free(bands->wide);
        bands->wide = (uint32_t*)malloc((size_t)width * (size_t)height * 4);
        bands->valid = 0;
        if (!bands->wide) return -1;
        bands->width = width;
        bands->height = height;
    }
    if (whole) bands->valid = 0;
    pixman_image_t* frame = bottomUpFrameImage(bits, stridePixels, width, height);
    if (!frame) return -1;
    BandList list;
    int ok = refreshWide(bands, frame, bits, stridePixels, width, height, &list);
    pixman_image_unref(frame);
    pixman_image_t* wide =
        ok ? pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, width, height, bands->wide, width * 4) : nullptr;
    if (!wide) {
        bands->valid = 0;
        return -1;
    }
    int scaled = area.width != width || area.height != height;
    if (scaled) {
        // pixman's nearest scaler has fast paths only for 32-bit sources.
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, pixman_double_to_fixed((double)width / area.width),
                                    pixman_double_to_fixed((double)height / area.height));
        pixman_image_set_transform(wide, &scale);
        pixman_image_set_filter(wide, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    for (int i = 0; i < list.count; i++) {
        // The window rows that sample these frame rows, two more each side
        // for the scaler's rounding: those draw the same pixels again.
        int top = list.start[i], bottom = list.end[i];
        if (scaled) {
            top = (int)((int64_t)top * area.height / height) - 2;
            bottom = (int)(((int64_t)bottom * area.height + height - 1) / height) + 2;
            if (top < 0) top = 0;
            if (bottom > area.height) bottom = area.height;
        }
        // Through a transform the source's place is counted in window rows.
        composite(wide, target, 0, top, area.x, area.y + top, area.width, bottom - top);
        changed[i] = {area.x, area.y + top, area.width, bottom - top};
    }
    pixman_image_unref(wide);
    bands->valid = 1;
    return list.count;
}

void bandsRelease(FrameBands* bands) {
    free(bands->wide);
    *bands = FrameBands{};
}
