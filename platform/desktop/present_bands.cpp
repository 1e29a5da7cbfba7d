#include "platform/desktop/present_bands.h"

#include <cstddef>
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

// One row of 5-5-5 widened to x8r8g8b8 as pixman widens it (each 5-bit
// value v to v << 3 | v >> 2, the top byte set), in a loop the compiler
// runs in vector registers: pixman has no fast path from 5-5-5, and its
// general one took 0.7 ms a frame.
void widenRow(const uint16_t* in, uint32_t* out, int count) {
    for (int i = 0; i < count; i++) {
        const uint32_t p = in[i];
        const uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        const uint32_t r8 = (r << 3) | (r >> 2), g8 = (g << 3) | (g >> 2), b8 = (b << 3) | (b >> 2);
        out[i] = 0xff000000u | (r8 << 16) | (g8 << 8) | b8;
    }
}

// Frame rows [top, bottom) to the same rows at (x, y + top) of a 32-bit
// target 1:1, where they fit in it; 0 when left to pixman.
int widenRows(pixman_image_t* frame, pixman_image_t* target, int x, int y, int width, int top, int bottom) {
    pixman_format_code_t format = pixman_image_get_format(target);
    if ((format != PIXMAN_x8r8g8b8 && format != PIXMAN_a8r8g8b8) || x < 0 || y < 0 || width > pixman_image_get_width(frame) ||
        x + width > pixman_image_get_width(target) || y + bottom > pixman_image_get_height(target))
        return 0;
    const uint8_t* in = (const uint8_t*)pixman_image_get_data(frame);  // its first row, the picture's top
    const int inStride = pixman_image_get_stride(frame);             // negative: the frame is bottom-up
    uint8_t* out = (uint8_t*)pixman_image_get_data(target);
    const int outStride = pixman_image_get_stride(target);
    for (int row = top; row < bottom; row++)
        widenRow((const uint16_t*)(in + (std::ptrdiff_t)row * inStride),
                 (uint32_t*)(out + (std::ptrdiff_t)(y + row) * outStride) + x, width);
    return 1;
}

// Lists the frame's rows that differ from the kept copy, and keeps them.
void findChanged(FrameBands* bands, const uint16_t* bits, int stridePixels, BandList* list) {
    int width = bands->width, height = bands->height;
    size_t rowBytes = (size_t)width * 2;
    list->count = 0;
    for (int y = 0; y < height; y++) {
        const uint16_t* source = bits + (size_t)(height - 1 - y) * (size_t)stridePixels;  // bottom-up
        uint16_t* kept = bands->previous + (size_t)y * (size_t)width;
        if (bands->valid && memcmp(kept, source, rowBytes) == 0) continue;
        memcpy(kept, source, rowBytes);
        if (bands->valid) addRow(list, y);
    }
    if (!bands->valid) {
        list->start[0] = 0;
        list->end[0] = height;
        list->count = 1;
    }
}

// Draws the frame rows [top, bottom) into the window, through `wide` when
// scaled: pixman's nearest scaler has fast paths only for 32-bit sources.
void drawBand(pixman_image_t* frame, pixman_image_t* wide, pixman_image_t* target, PresentRect area, int height,
              int top, int bottom, PresentRect* drawn) {
    if (wide) {
        pixman_image_set_transform(wide, nullptr);
        if (!widenRows(frame, wide, 0, 0, pixman_image_get_width(wide), top, bottom))
            composite(frame, wide, 0, top, 0, top, pixman_image_get_width(wide), bottom - top);
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, pixman_double_to_fixed((double)pixman_image_get_width(wide) / area.width),
                                    pixman_double_to_fixed((double)height / area.height));
        pixman_image_set_transform(wide, &scale);
        scaledRows(top, bottom, height, area.height, &top, &bottom);
        // Through a transform the source's place is counted in window rows.
        composite(wide, target, 0, top, area.x, area.y + top, area.width, bottom - top);
    } else if (!widenRows(frame, target, area.x, area.y, area.width, top, bottom)) {
        composite(frame, target, 0, top, area.x, area.y + top, area.width, bottom - top);
    }
    *drawn = {area.x, area.y + top, area.width, bottom - top};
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
    int scaled = area.width != width || area.height != height;
    if (whole || bands->width != width || bands->height != height || scaled != (bands->wide != nullptr))
        bands->valid = 0;
    if (!bands->valid && !bandsReserve(bands, width, height, scaled)) return -1;
    pixman_image_t* frame = bottomUpFrameImage(bits, stridePixels, width, height);
    pixman_image_t* wide =
        bands->wide ? pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, width, height, bands->wide, width * 4)
                    : nullptr;
    if (!frame || (bands->wide && !wide)) {
        if (frame) pixman_image_unref(frame);
        bands->valid = 0;
        return -1;
    }
    if (wide) pixman_image_set_filter(wide, PIXMAN_FILTER_NEAREST, nullptr, 0);
    BandList list;
    findChanged(bands, bits, stridePixels, &list);
    for (int i = 0; i < list.count; i++)
        drawBand(frame, wide, target, area, height, list.start[i], list.end[i], &changed[i]);
    if (wide) pixman_image_unref(wide);
    pixman_image_unref(frame);
    bands->valid = 1;
    return list.count;
}

int bandsReserve(FrameBands* bands, int width, int height, int scaled) {
    if (bands->previous && bands->width == width && bands->height == height && scaled == (bands->wide != nullptr))
        return 1;
    bandsRelease(bands);
    bands->width = width;
    bands->height = height;
    bands->previous = (uint16_t*)malloc((size_t)width * (size_t)height * 2);
    if (scaled) bands->wide = (uint32_t*)malloc((size_t)width * (size_t)height * 4);
    return bands->previous && (!scaled || bands->wide);
}

void bandsRelease(FrameBands* bands) {
    free(bands->previous);
    free(bands->wide);
    *bands = FrameBands{};
}
