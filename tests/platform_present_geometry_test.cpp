// Where the 640 x 480 frame lands in a window, and the pointer mapping that
// must agree with it.
#include "platform/desktop/present_geometry.h"

#include <gtest/gtest.h>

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

}  // namespace
