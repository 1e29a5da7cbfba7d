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
        composite(frame, wide, 0, top, 0, top, pixman_image_get_width(wide), bottom - top);
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, pixman_double_to_fixed((double)pixman_image_get_width(wide) / area.width),
                                    pixman_double_to_fixed((double)height / area.height));
        pixman_image_set_transform(wide, &scale);
        scaledRows(top, bottom, height, area.height, &top, &bottom);
        // Through a transform the source's place is counted in window rows.
        composite(wide, target, 0, top, area.x, area.y + top, area.width, bottom - top);
    } else {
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
