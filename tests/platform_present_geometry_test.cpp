// Where the 640 x 480 frame lands in a window, and the pointer mapping that
// must agree with it.
#include "platform/desktop/present_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct LetterboxCase {
    int windowWidth, windowHeight;
    PresentRect expected;
};

TEST(PresentGeometry, LetterboxKeepsTheShapeAndCentres) {
    const LetterboxCase cases[] = {
        {640, 480, {0, 0, 640, 480}},        // the frame's own size
        {1280, 960, {0, 0, 1280, 960}},      // same shape, doubled
        {1280, 1024, {0, 32, 1280, 960}},    // taller: bars above and below
        {1920, 1080, {240, 0, 1440, 1080}},  // wider: bars left and right
        {1280, 800, {107, 0, 1066, 800}},    // 1066.67 wide: rounded down
        {1366, 768, {171, 0, 1024, 768}},
        {800, 601, {0, 0, 800, 600}},        // one row too many: the odd row goes below
        {160, 120, {0, 0, 160, 120}},        // smaller than the frame
        {3, 1000, {0, 499, 3, 2}},
    };
    for (const LetterboxCase& c : cases) {
        PresentRect r = letterboxRect(640, 480, c.windowWidth, c.windowHeight);
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        // Never outside the window.
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, c.windowWidth);
        EXPECT_LE(r.y + r.height, c.windowHeight);
    }
}

TEST(PresentGeometry, EmptySizesGiveAnEmptyArea) {
    const int sizes[][4] = {{640, 480, 0, 480}, {640, 480, 480, 0}, {0, 480, 640, 480}, {640, -1, 640, 480}};
    for (const auto& s : sizes) {
        PresentRect r = letterboxRect(s[0], s[1], s[2], s[3]);
        EXPECT_EQ(r.width * r.height, 0);
    }
}

// Our window in a host's: whole up to the cap, centred within it beyond, and
// always inside the host.
TEST(PresentGeometry, ChildWindowIsCappedAndCentred) {
    const LetterboxCase cases[] = {
        {200, 150, {0, 0, 200, 150}},
        {3840, 2160, {0, 0, 3840, 2160}},
        {65535, 1, {30719, 0, 4096, 1}},
        {32767, 32767, {14335, 14335, 4096, 4096}},
        {16384, 16384, {6144, 6144, 4096, 4096}},
        {1, 65535, {0, 30719, 1, 4096}},
    };
    for (const LetterboxCase& c : cases) {
        PresentRect r = childArea(c.windowWidth, c.windowHeight);
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        EXPECT_LE(r.x + r.width, c.windowWidth);  // inside the host
        EXPECT_LE(r.y + r.height, c.windowHeight);
    }
}

// A pointer placed at a frame position reads back as that position wherever
// the frame is shown at least at its own size; the ends of the window map
// to the frame's edges.
TEST(PresentGeometry, PointerRoundTripsThroughTheWindow) {
    const int windows[][2] = {{640, 480}, {1280, 1024}, {1920, 1080}, {1280, 800}, {1366, 768}, {2560, 1440}};
    for (const auto& size : windows) {
        PresentRect area = letterboxRect(640, 480, size[0], size[1]);
        SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
        for (int f = 0; f < 640; ++f) {
            int wx, wy, fx, fy;
            frameToWindow(area, 640, 480, f, f * 480 / 640, &wx, &wy);
            windowToFrame(area, 640, 480, wx, wy, &fx, &fy);
            ASSERT_EQ(fx, f);
            ASSERT_EQ(fy, f * 480 / 640);
        }
        int fx, fy;
        windowToFrame(area, 640, 480, area.x, area.y, &fx, &fy);
        EXPECT_EQ(fx, 0);
        EXPECT_EQ(fy, 0);
        windowToFrame(area, 640, 480, area.x + area.width - 1, area.y + area.height - 1, &fx, &fy);
        EXPECT_EQ(fx, 639);
        EXPECT_EQ(fy, 479);
        // Left of and above the picture, in the bars, is outside the frame.
        windowToFrame(area, 640, 480, area.x - 1, area.y - 1, &fx, &fy);
        EXPECT_LT(fx, area.x > 0 ? 0 : 1);
        EXPECT_LT(fy, area.y > 0 ? 0 : 1);
    }
}

// The bars and the picture tile the window: every pixel is in exactly one.
TEST(PresentGeometry, BarsAndPictureCoverTheWindowOnce) {
    const int sizes[][2] = {{640, 480}, {1280, 1024}, {1920, 1080}, {1366, 768}, {800, 601}, {3, 1000}, {1000, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
        PresentRect area = letterboxRect(640, 480, size[0], size[1]);
        PresentRect bars[4];
        int count = letterboxBars(size[0], size[1], area, bars);
        for (int y = 0; y < size[1]; y++)
            for (int x = 0; x < size[0]; x++) {
                int covered = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
                for (int i = 0; i < count; i++)
                    covered += x >= bars[i].x && x < bars[i].x + bars[i].width && y >= bars[i].y &&
                               y < bars[i].y + bars[i].height;
                ASSERT_EQ(covered, 1) << "at " << x << "," << y;
            }
    }
}

// A changed band of frame rows redraws every window row that samples one of
// them (nearest neighbour: the row under the window row's centre).
TEST(PresentGeometry, ScaledRowsHoldEveryRowThatSamplesTheBand) {
    const int heights[] = {480, 1080, 960, 768, 601, 7, 4096};
    const int bands[][2] = {{0, 1}, {0, 480}, {17, 18}, {100, 164}, {479, 480}, {240, 241}};
    for (int areaHeight : heights)
        for (const auto& band : bands) {
            SCOPED_TRACE(testing::Message() << areaHeight << " rows, band " << band[0] << "-" << band[1]);
            int top, bottom;
            scaledRows(band[0], band[1], 480, areaHeight, &top, &bottom);
            EXPECT_GE(top, 0);
            EXPECT_LE(bottom, areaHeight);
            for (int row = 0; row < areaHeight; row++) {
                int sampled = (int)(((int64_t)row * 2 + 1) * 480 / (2 * (int64_t)areaHeight));
                if (sampled >= band[0] && sampled < band[1]) {
                    EXPECT_GE(row, top);
                    EXPECT_LT(row, bottom);
                }
            }
        }
}

}  // namespace
