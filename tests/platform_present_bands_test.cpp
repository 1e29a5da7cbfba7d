// Drawing only the rows that changed must leave the window exactly as a
// full conversion and scale of the same frame would, and must really draw
// only a little when little changed.
#include "platform/desktop/present_bands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

const int kWidth = 640, kHeight = 480;

struct Window {
    int width, height;
    std::vector<uint32_t> pixels;
    pixman_image_t* image;
    Window(int w, int h) : width(w), height(h), pixels((size_t)w * h, 0x00123456u) {
        image = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, w, h, pixels.data(), w * 4);
    }
    ~Window() { pixman_image_unref(image); }
};

// The whole frame converted to 32 bits and scaled by pixman's nearest
// filter in one go: what the window showed before drawing by bands.
void drawInFull(const std::vector<uint16_t>& frame, Window* window, PresentRect area) {
    std::vector<uint32_t> wide((size_t)kWidth * kHeight);
    pixman_image_t* source = bottomUpFrameImage(frame.data(), kWidth, kWidth, kHeight);
    pixman_image_t* wideImage =
        pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, kWidth, kHeight, wide.data(), kWidth * 4);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, wideImage, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed((double)kWidth / area.width),
                                pixman_double_to_fixed((double)kHeight / area.height));
    pixman_image_set_transform(wideImage, &scale);
    pixman_image_set_filter(wideImage, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, wideImage, nullptr, window->image, 0, 0, 0, 0, area.x, area.y,
                             area.width, area.height);
    pixman_image_unref(wideImage);
    pixman_image_unref(source);
}

struct SizeCase {
    int windowWidth, windowHeight;
};

TEST(PresentBands, ChangedRowsGiveTheFullConversionByteForByte) {
    const SizeCase cases[] = {{640, 480}, {1280, 960}, {1920, 1080}, {1366, 768}, {800, 601}, {320, 240}, {1000, 700}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
        PresentRect area = letterboxRect(kWidth, kHeight, c.windowWidth, c.windowHeight);
        std::mt19937 random(c.windowWidth * 7919 + c.windowHeight);
        std::vector<uint16_t> frame((size_t)kWidth * kHeight);
        for (uint16_t& p : frame) p = (uint16_t)(random() & 0x7fff);
        Window banded(c.windowWidth, c.windowHeight), full(c.windowWidth, c.windowHeight);
        FrameBands bands = {};
        PresentRect changed[kMaxChangedBands];
        ASSERT_EQ(bandsCompose(&bands, frame.data(), kWidth, kWidth, kHeight, banded.image, area, 1, changed), 1);
        for (int step = 0; step < 6; step++) {
            // A few rows change, some by a single pixel, one the last row.
            int rows[] = {(int)(random() % kHeight), (int)(random() % kHeight), kHeight - 1 - step,
                          (int)(random() % kHeight)};
            for (int row : rows) {
                int from = step % 2 ? (int)(random() % kWidth) : 0, to = step % 2 ? from + 1 : kWidth;
                for (int x = from; x < to; x++) frame[(size_t)row * kWidth + x] ^= (uint16_t)(1 + random() % 0x7fff);
            }
            std::vector<uint32_t> before = banded.pixels;
            int count = bandsCompose(&bands, frame.data(), kWidth, kWidth, kHeight, banded.image, area, 0, changed);
            ASSERT_GE(count, 1);
            drawInFull(frame, &full, area);
            ASSERT_EQ(0, memcmp(banded.pixels.data(), full.pixels.data(), full.pixels.size() * 4)) << "step " << step;
            // Only the rectangles reported were drawn into, and they are
            // small: a few rows of the picture, not all of it.
            std::vector<char> reported(banded.pixels.size(), 0);
            long drawn = 0;
            for (int i = 0; i < count; i++) {
                drawn += (long)changed[i].width * changed[i].height;
                for (int y = changed[i].y; y < changed[i].y + changed[i].height; y++)
                    memset(&reported[(size_t)y * c.windowWidth + changed[i].x], 1, (size_t)changed[i].width);
            }
            for (size_t i = 0; i < reported.size(); i++)
                if (!reported[i]) {
                    ASSERT_EQ(before[i], banded.pixels[i]) << "pixel " << i << " outside the rectangles";
                }
            EXPECT_LT(drawn, (long)area.width * area.height / 4);
        }
        // Nothing changed: nothing drawn.
        EXPECT_EQ(bandsCompose(&bands, frame.data(), kWidth, kWidth, kHeight, banded.image, area, 0, changed), 0);
        bandsRelease(&bands);
    }
}

TEST(PresentBands, WholeRedrawsThePictureAtItsNewPlace) {
    std::vector<uint16_t> frame((size_t)kWidth * kHeight);
    std::mt19937 random(5);
    for (uint16_t& p : frame) p = (uint16_t)(random() & 0x7fff);
    Window banded(1280, 1024), full(1280, 1024);
    FrameBands bands = {};
    PresentRect changed[kMaxChangedBands];
    ASSERT_EQ(bandsCompose(&bands, frame.data(), kWidth, kWidth, kHeight, banded.image, {0, 0, 640, 480}, 1, changed),
              1);
    // The window grew (an expose, a new size): the same frame, drawn whole
    // at its new place and scale.
    PresentRect area = {0, 32, 1280, 960};
    ASSERT_EQ(bandsCompose(&bands, frame.data(), kWidth, kWidth, kHeight, banded.image, area, 1, changed), 1);
    EXPECT_EQ(changed[0].y, 32);
    EXPECT_EQ(changed[0].height, 960);
    drawInFull(frame, &full, area);
    for (int y = 32; y < 992; y++)
        ASSERT_EQ(0, memcmp(&banded.pixels[(size_t)y * 1280], &full.pixels[(size_t)y * 1280], 1280 * 4)) << "row " << y;
    bandsRelease(&bands);
}

}  // namespace
