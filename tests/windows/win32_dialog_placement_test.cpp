// Where the settings dialog opens.
#include "platform/win32/dialog_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogPlacement, CentredOnItsOwnerAndKeptOnTheWorkArea) {
    const ScreenRect work{0, 0, 1920, 1040};
    const struct {
        ScreenRect centreOn, workArea;
        int x, y;
    } cases[] = {
        {{0, 0, 1920, 1040}, work, 760, 420},          // no owner: the work area itself
        {{100, 100, 700, 500}, work, 200, 200},        // an owner window
        {{-200, -100, 200, 100}, work, 0, 0},          // an owner half off the left and top
        {{1800, 900, 2000, 1100}, work, 1520, 840},    // near the bottom right corner
        {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, 2680, 440},  // an owner on a second monitor
        {{0, 0, 300, 150}, {0, 0, 300, 150}, 0, 0},    // a work area smaller than the dialog
    };
    for (const auto& c : cases) {
        int x = -1, y = -1;
        placeDialog(c.centreOn, c.workArea, 400, 200, &x, &y);
        EXPECT_EQ(x, c.x) << c.centreOn.left << "," << c.centreOn.top;
        EXPECT_EQ(y, c.y) << c.centreOn.left << "," << c.centreOn.top;
    }
}

}  // namespace
