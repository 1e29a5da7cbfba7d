// Where the frame shows on the screen.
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

}  // namespace
