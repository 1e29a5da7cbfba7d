/*
 * Checks when input makes the saver ask to close and what then happens to that request. Input goes
 * straight into saverWindowProc, and the scripted platform only records a posted WM_CLOSE, so the
 * tests count the posts and send the close themselves. The mouse rule draws on the frame counter,
 * a move count and the pointer position at set-up; the close rule draws on the mode, the active
 * flag and the password setting. Mode, host window and host size must be in place before
 * createSaverWindow is called.
 */
#include "platform/registry.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/scripted/scripted_shell.h"
#include "scene/scene.h"
#include "shell/shell.h"
#include "support/process_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// For messages other than moves the coordinates are passed along as 0, 0.
struct Input {
    uint32_t message;
    int x, y;  // for moves
};

struct RuleCase {
    const char* name;
    SaverMode mode;
    // Written straight into the scene's counter; no frame is really drawn.
    int64_t frames;  // frames drawn before the input
    std::vector<Input> input;
    int closesPosted;
};

constexpr int kStartX = 100, kStartY = 200;  // the scripted pointer at set-up

// Repeats one position, given as an offset from the starting pointer. Such repeats can still close
// the saver, because the distance is measured from the start and not from the previous move.
std::vector<Input> moves(int count, int dx, int dy) {
    std::vector<Input> out;
    for (int i = 0; i < count; ++i) out.push_back(Input{WM_MOUSEMOVE, kStartX + dx, kStartY + dy});
    return out;
}

// Counts requests, not closed windows: the window lives on after a post, so four key or button
// messages give four.
int countCloses() {
    int n = 0;
    for (const auto& e : scripted::record.events) n += e == "PostMessage WM_CLOSE";
    return n;
}

class CloseRules : public testing::TestWithParam<RuleCase> {
protected:
    void TearDown() override { resetProcessState(); }
};

TEST_P(CloseRules, InputPostsCloseRequests) {
    const RuleCase& c = GetParam();
    resetProcessState();
    gShell.saverMode = c.mode;
    gShell.hostWindow = 0x500;
    scripted::script.windowSizes[0x500] = {152, 112};
    ASSERT_EQ(createSaverWindow(c.mode == Preview), 0);
    // Set after the window is made, because set-up leaves the counter at 0.
    gSaverScene.frameCounter = c.frames;
    for (const Input& in : c.input) saverWindowProc(gShell.saverWindow, in.message, 0, makePointParam(in.x, in.y));
    EXPECT_EQ(countCloses(), c.closesPosted);
}

// The mouse cases sit in pairs on both sides of a limit: 10 and 11 frames, six and seven moves, 3
// and 4 pixels. Both axes must be past the distance, so 300 pixels along one alone posts nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, CloseRules,
    testing::Values(
        RuleCase{"AnyKeyOrSideButton", Saver, 0,
                 {{WM_KEYDOWN, 0, 0}, {WM_SYSKEYDOWN, 0, 0}, {WM_LBUTTONDOWN, 0, 0}, {WM_RBUTTONDOWN, 0, 0}}, 4},
        RuleCase{"MiddleButtonAndWheelDoNothing", Saver, 50, {{WM_MBUTTONDOWN, 0, 0}, {WM_MOUSEWHEEL, 0, 0}}, 0},
        RuleCase{"MovesInTheFirstTenFramesAreNotCounted", Saver, 10, moves(30, 50, 50), 0},
        RuleCase{"SixCountedFarMovesAreNotEnough", Saver, 11, moves(6, 4, 4), 0},
        RuleCase{"TheSeventhFarMoveCloses", Saver, 11, moves(7, 4, 4), 1},
        RuleCase{"ThreePixelsIsNotFar", Saver, 11, moves(20, 3, 50), 0},
        RuleCase{"OneAxisNeverCloses", Saver, 11, moves(40, 300, 0), 0},
        RuleCase{"NearMovesCountTowardsALaterFarOne",
                 Saver, 11,
                 [] {
                     // Six moves at the starting point raise the count without being far. The
                     // seventh, 5 pixels away on both axes, meets both conditions at once, and its
                     // negative offset shows that direction does not matter.
                     auto m = moves(6, 0, 0);
                     m.push_back(Input{WM_MOUSEMOVE, kStartX - 5, kStartY - 5});
                     return m;
                 }(),
                 1},
        RuleCase{"PreviewIgnoresInput", Preview, 50,
                 [] {
                     // Twenty far moves at frame 50 would close a running saver, so the zero is
                     // due to the preview mode.
                     auto m = moves(20, 40, 40);
                     m.push_back(Input{WM_KEYDOWN, 0, 0});
                     m.push_back(Input{WM_LBUTTONDOWN, 0, 0});
                     return m;
                 }(),
                 0}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

class CloseRequest : public testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        gShell.saverMode = Saver;
        ASSERT_EQ(createSaverWindow(0), 0);
        // Set-up hides the cursor itself; without this its event would be taken for one caused by
        // the close request.
        scripted::record.events.clear();
    }
    void TearDown() override { resetProcessState(); }
};

// The request is dropped before anything is touched: no prompt, no cursor change, and the scene
// keeps its surfaces.
TEST_F(CloseRequest, DroppedWhileTheApplicationIsInactive) {
    gShell.appActive = 0;
    saverWindowProc(gShell.saverWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(scripted::hasEvent("DestroyWindow"));
    EXPECT_FALSE(scripted::hasEvent("ShowCursor"));
    EXPECT_NE(gSaverScene.backBuffer.image, nullptr);
}

TEST_F(CloseRequest, GrantedWithoutPasswordDestroysTheWindow) {
    saverWindowProc(gShell.saverWindow, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(gShell.appActive, 1);
    saverWindowProc(gShell.saverWindow, WM_CLOSE, 0, 0);
    int shown = scripted::eventIndex("ShowCursor 1");
    int hidden = scripted::eventIndex("ShowCursor 0");
    int destroyed = scripted::eventIndex("DestroyWindow");
    // The cursor is shown around the password check and hidden again even when the close is
    // granted. The counter goes from -1 to 0, back to -1, and the teardown brings it to 0 at the
    // end.
    EXPECT_TRUE(shown >= 0 && shown < hidden && hidden < destroyed);
    EXPECT_EQ(gSaverScene.backBuffer.image, nullptr);  // the scene was torn down
    EXPECT_TRUE(scripted::hasEvent("PostQuitMessage 0"));
    EXPECT_EQ(scripted::record.cursorCounter, 0);
}

TEST_F(CloseRequest, RefusedClosePutsThePointerBackAndStartsTheCountAfresh) {
    // The DWORD 1 is stored low byte first. It turns the password check on, and the component
    // below supplies the function that gives the answer.
    scripted::shellRecord.registry["HKEY_CURRENT_USER\\Control Panel\\desktop"]["ScreenSaveUsePassword"] =
        scripted::RegistryValue{REG_DWORD, {1, 0, 0, 0}};
    scripted::shellScript.components["PASSWORD.CPL"] = {"VerifyScreenSavePwd"};
    scripted::shellScript.verifyAnswer = 0;  // a wrong password
    saverWindowProc(gShell.saverWindow, WM_ACTIVATEAPP, 1, 0);
    // Past the first ten frames, in which moves are not counted. The moves below lie 50 pixels
    // from the start on both axes, so the seventh posts a close.
    gSaverScene.frameCounter = 20;
    for (int i = 0; i < 7; ++i) saverWindowProc(gShell.saverWindow, WM_MOUSEMOVE, 0, makePointParam(150, 250));
    EXPECT_EQ(countCloses(), 1);
    int cursorBefore = scripted::record.cursorCounter;
    // Sent by hand, because the posted request is only recorded.
    saverWindowProc(gShell.saverWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(scripted::hasEvent("DestroyWindow"));
    EXPECT_TRUE(scripted::hasEvent("SetCursorPos 100,200"));
    // Without a fresh count the very next far move would post another request and bring the prompt
    // straight back.
    EXPECT_EQ(gShell.mouseMoveCount, 0);
    EXPECT_EQ(scripted::record.cursorCounter, cursorBefore);  // shown for the prompt, hidden again
    // Seven counted moves are needed again before the next close.
    for (int i = 0; i < 6; ++i) saverWindowProc(gShell.saverWindow, WM_MOUSEMOVE, 0, makePointParam(150, 250));
    EXPECT_EQ(countCloses(), 1);
    saverWindowProc(gShell.saverWindow, WM_MOUSEMOVE, 0, makePointParam(150, 250));
    // Counts from the start of the test: one request before the refusal and one after it.
    EXPECT_EQ(countCloses(), 2);
}

TEST_F(CloseRequest, PreviewClosesWithoutAnyCheck) {
    // The fixture has already made a full saver window, so its state is cleared before the preview
    // is built.
    resetProcessState();
    gShell.saverMode = Preview;
    gShell.hostWindow = 0x500;
    scripted::script.windowSizes[0x500] = {152, 112};
    ASSERT_EQ(createSaverWindow(1), 0);
    saverWindowProc(gShell.saverWindow, WM_CLOSE, 0, 0);  // inactive, yet closes
    EXPECT_TRUE(scripted::hasEvent("DestroyWindow"));
    // The preview neither hides the cursor nor changes the display mode, so closing it has nothing
    // to undo.
    EXPECT_FALSE(scripted::hasEvent("ShowCursor 0"));
    EXPECT_FALSE(scripted::hasEvent("RestoreDisplayMode"));
}

TEST_F(CloseRequest, PreviewPaintStretchesTheWholePictureOverTheWindow) {
    resetProcessState();
    gShell.saverMode = Preview;
    gShell.hostWindow = 0x500;
    scripted::script.windowSizes[0x500] = {152, 112};
    ASSERT_EQ(createSaverWindow(1), 0);
    // The parent is the host window 0x500, logged in decimal as 1280, and the new window takes the
    // host's size.
    EXPECT_TRUE(scripted::hasEvent("CreateWindow 1 parent 1280 152x112"));
    saverWindowProc(gShell.saverWindow, WM_PAINT, 0, 0);
    // A second paint shows that the picture is made again each time, as the allocation check at
    // the end expects nothing to be kept.
    saverWindowProc(gShell.saverWindow, WM_PAINT, 0, 0);
    EXPECT_EQ(scripted::record.stretches, 2);
    // The first two numbers are the size of the source picture, the last two the window it is
    // stretched over.
    EXPECT_EQ(scripted::record.stretchSize[0], 160);
    EXPECT_EQ(scripted::record.stretchSize[1], 120);
    EXPECT_EQ(scripted::record.stretchSize[2], 152);
    EXPECT_EQ(scripted::record.stretchSize[3], 112);
    // The picture arrived: not all black.
    int lit = 0;
    for (uint16_t p : scripted::record.lastFrame) lit += p != 0;
    // More than half of the 19200 pixels must be lit, so a few stray ones do not pass for a
    // picture.
    EXPECT_GT(lit, 160 * 120 / 2);
    EXPECT_EQ(scripted::record.liveAllocations, 0);  // nothing kept between paints
}

}  // namespace
