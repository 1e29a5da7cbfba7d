// Where the frame shows on the screen and how pointer positions map to it.
#include "platform/win32/frame_placement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    int monitorX, monitorY, monitorWidth, monitorHeight;
    FramePlacement expected;
};

TEST(FramePlacement, FillsThePrimaryMonitorWithTheAspectKept) {
    const PlacementCase cases[] = {
        {0, 0, 640, 480, {0, 0, 640, 480}},          // the frame's own size
        {0, 0, 1024, 768, {0, 0, 1024, 768}},        // 4:3 fills everything
        {0, 0, 1280, 720, {160, 0, 960, 720}},       // 16:9: bars left and right
        {0, 0, 1920, 1200, {160, 0, 1600, 1200}},    // 16:10
        {0, 0, 768, 1024, {0, 224, 768, 576}},       // portrait: bars above and below
        {1920, 0, 1280, 1024, {1920, 32, 1280, 960}},  // primary right of a secondary monitor
        {0, 300, 800, 600, {0, 300, 800, 600}},      // primary below a taller secondary
        {0, 0, 641, 480, {0, 0, 640, 480}},          // one column too many: centred by truncation
    };
    for (const PlacementCase& c : cases) {
        FramePlacement p = placeFrame(c.monitorX, c.monitorY, c.monitorWidth, c.monitorHeight, 640, 480);
        EXPECT_EQ(p.x, c.expected.x) << c.monitorWidth << "x" << c.monitorHeight;
        EXPECT_EQ(p.y, c.expected.y) << c.monitorWidth << "x" << c.monitorHeight;
        EXPECT_EQ(p.width, c.expected.width) << c.monitorWidth << "x" << c.monitorHeight;
        EXPECT_EQ(p.height, c.expected.height) << c.monitorWidth << "x" << c.monitorHeight;
    }
}

TEST(FramePlacement, TinyOrEmptyMonitorsStillGiveAPicture) {
    FramePlacement p = placeFrame(0, 0, 0, 0, 640, 480);
    EXPECT_GE(p.width, 1);
    EXPECT_GE(p.height, 1);
}

// Putting the pointer back to where the saver started must land on the same
// frame position, on every monitor shape, whether the picture is enlarged or
// shrunk.
TEST(FramePlacement, PointerPositionsSurviveTheRoundTrip) {
    const int monitors[][4] = {{0, 0, 1280, 720}, {0, 0, 1920, 1080}, {1920, 0, 1024, 768},
                               {0, 0, 320, 240},  {0, 0, 2560, 1440}, {0, 100, 800, 1280}};
    for (const auto& m : monitors) {
        FramePlacement p = placeFrame(m[0], m[1], m[2], m[3], 640, 480);
        const int step = p.width < 640 ? 2 : 1;  // a shrunk picture cannot tell neighbours apart
        for (int y = 0; y < 480; y += step * 7)
            for (int x = 0; x < 640; x += step) {
                int cx = 0, cy = 0, fx = -1, fy = -1;
                frameToClient(p, 640, 480, x, y, &cx, &cy);
                clientToFrame(p, 640, 480, cx, cy, &fx, &fy);
                ASSERT_EQ(fx, x) << m[2] << "x" << m[3] << " at " << x << "," << y;
                ASSERT_EQ(fy, y) << m[2] << "x" << m[3] << " at " << x << "," << y;
            }
    }
}

TEST(FramePlacement, PositionsOutsideThePictureHoldAtItsEdges) {
    FramePlacement p = placeFrame(0, 0, 1280, 720, 640, 480);
    const int cases[][4] = {
        {0, 0, 0, 0},          // the left bar
        {1279, 719, 639, 479},  // the right bar, bottom corner
        {-500, 9000, 0, 479},  // another monitor, far away
        {160, 0, 0, 0},        // the picture's first pixel
        {1119, 719, 639, 479},  // its last pixel
        {640, 360, 320, 240},  // the middle
    };
    for (const auto& c : cases) {
        int fx = -1, fy = -1;
        clientToFrame(p, 640, 480, c[0], c[1], &fx, &fy);
        EXPECT_EQ(fx, c[2]) << c[0] << "," << c[1];
        EXPECT_EQ(fy, c[3]) << c[0] << "," << c[1];
    }
}

}  // namespace
