// The hosted mode through the program's entry: the scene runs inside the
// host's window, input there never ends it, a host window that cannot be had
// fails with code 1 and a line instead of a message box, and only one copy
// on a display plays the music.
#include "platform/scripted/scripted_platform.h"
#include "scene/scene_state.h"
#include "shell/saved_settings.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "support/process_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class HostedMode : public testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        scripted::script.windowSizes[0x600] = {800, 600};
        scripted::script.windowSizes[0x600001] = {1024, 768};
    }
    void TearDown() override { resetProcessState(); }
};

TEST_F(HostedMode, RunsTheSceneInTheHostWindowAndIgnoresInput) {
    scripted::script.timerTicks = 4;
    for (uint32_t message : {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN})
        scripted::script.input.push_back(WindowMessage{0, message, 'A', 0});
    for (int i = 0; i < 20; ++i)
        scripted::script.input.push_back(WindowMessage{0, WM_MOUSEMOVE, 0, makePointParam(10 * i, 10 * i)});
    // The loop's end (0xDEAD) shows that nothing closed the window before.
    EXPECT_EQ(saverMain(1, "--window-id 0x600001"), 0xDEAD);
    EXPECT_TRUE(scripted::hasEvent("CreateWindow 2 parent 6291457 1024x768"));
    EXPECT_EQ(gSaverScene.frameCounter, 4);
    EXPECT_EQ(scripted::record.presents, 4);
    EXPECT_FALSE(scripted::hasEvent("PostMessage WM_CLOSE"));
    EXPECT_FALSE(scripted::hasEvent("DestroyWindow"));
    EXPECT_TRUE(scripted::record.messageBoxes.empty());
}

TEST_F(HostedMode, EndsWithTheHostWindowAndTearsDown) {
    scripted::script.timerTicks = 2;
    scripted::script.input.push_back(WindowMessage{0, WM_CLOSE, 0, 0});
    EXPECT_EQ(saverMain(1, "-root"), 0);
    EXPECT_TRUE(scripted::hasEvent("CreateWindow 2 parent 1536 800x600"));
    EXPECT_TRUE(scripted::hasEvent("PostQuitMessage 0"));
    EXPECT_EQ(scripted::record.liveTimers, 0);
    EXPECT_EQ(scripted::record.liveAllocations, 0);
}

TEST_F(HostedMode, ARunningFullScreenSaverDoesNotStopIt) {
    scripted::script.saverAlreadyRunning = 1;
    scripted::script.timerTicks = 1;
    EXPECT_EQ(saverMain(1, "--root"), 0xDEAD);
    EXPECT_EQ(gSaverScene.frameCounter, 1);
    // And it takes no single-instance lock of its own.
    for (const std::string& lock : scripted::record.locksClaimed) EXPECT_NE(lock, kSaverClassName);
}

struct FailureCase {
    const char* commandLine;
    WindowHandle environmentWindow;
    const char* error;  // what the reported line starts with
    int exitCode;       // 1 no window to draw in, 2 a bad argument
};

class HostedFailure : public testing::TestWithParam<FailureCase> {
protected:
    void TearDown() override { resetProcessState(); }
};

TEST_P(HostedFailure, ExitsWithALineButNoMessageBox) {
    resetProcessState();
    scripted::script.windowSizes[0x600] = {800, 600};
    const FailureCase& c = GetParam();
    scripted::script.environmentHostWindow = c.environmentWindow;
    EXPECT_EQ(saverMain(1, c.commandLine), c.exitCode) << c.commandLine;
    ASSERT_EQ(scripted::record.startErrors.size(), 1u) << c.commandLine;
    EXPECT_EQ(scripted::record.startErrors[0].rfind(c.error, 0), 0u) << scripted::record.startErrors[0];
    EXPECT_TRUE(scripted::record.messageBoxes.empty()) << c.commandLine;
    EXPECT_EQ(gSaverScene.frameCounter, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostedFailure,
    testing::Values(FailureCase{"--window-id 0x4242", 0x600, "the window given is not a window", 1},
                    FailureCase{"--root", 0x4242, "the window given is not a window", 1},
                    FailureCase{"--window-id zz", 0x600, "the window given is not a window", 1},
                    FailureCase{"--root", 0, "the window given is not a window", 1},
                    FailureCase{"--root --background 7", 0x600, "bad arguments: --root --background 7", 2}));

TEST_F(HostedMode, OnlyTheCopyThatGetsTheMusicLockPlaysMusic) {
    scripted::script.timerTicks = 1;
    EXPECT_EQ(saverMain(1, "--root --music"), 0xDEAD);
    EXPECT_EQ(gShell.overrides.playMusic, 1);
    ASSERT_EQ(scripted::record.locksClaimed.size(), 1u);
    EXPECT_EQ(scripted::record.locksClaimed[0], kMusicLockName);

    resetProcessState();
    scripted::script.windowSizes[0x600] = {800, 600};
    scripted::script.locksHeldElsewhere.push_back(kMusicLockName);
    scripted::script.timerTicks = 1;
    EXPECT_EQ(saverMain(1, "--root --music"), 0xDEAD);
    EXPECT_EQ(gShell.overrides.playMusic, 0);
    EXPECT_EQ(gSaverScene.settings.playMusic, 0);
    EXPECT_EQ(gSaverScene.sequencer, nullptr);
}

// Settings on the command line reach the scene over the stored ones, and
// the store keeps what it held.
TEST_F(HostedMode, CommandLineSettingsReachTheSceneNotTheStore) {
    struct Case {
        const char* commandLine;
        SaverSettings expected;  // the stored value is {1, 2, 1}
    };
    const Case cases[] = {
        {"--root --no-characters --background 0 --no-music", {0, 0, 0}},
        {"--window-id 0x600001 --background 1", {1, 1, 1}},
        {"/s --no-characters", {0, 2, 1}},
        {"--no-music /s", {1, 2, 0}},
        {"/s", {1, 2, 1}},
    };
    for (const Case& c : cases) {
        resetProcessState();
        scripted::script.windowSizes[0x600] = {800, 600};
        scripted::script.windowSizes[0x600001] = {1024, 768};
        scripted::script.timerTicks = 1;
        EXPECT_EQ(saverMain(1, c.commandLine), 0xDEAD) << c.commandLine;
        EXPECT_EQ(gSaverScene.settings.showCharacters, c.expected.showCharacters) << c.commandLine;
        EXPECT_EQ(gSaverScene.settings.backgroundChoice, c.expected.backgroundChoice) << c.commandLine;
        EXPECT_EQ(gSaverScene.settings.playMusic, c.expected.playMusic) << c.commandLine;
        EXPECT_EQ(gSettings.showCharacters, 1) << c.commandLine;
        EXPECT_EQ(gSettings.backgroundChoice, 2) << c.commandLine;
        EXPECT_EQ(gSettings.playMusic, 1) << c.commandLine;
    }
}

// A preview given an id that is no window to draw in, or none at all, ends
// with code 1 and a message, and makes no window: the foreground window
// (0x500 here) is never drawn into.
TEST_F(HostedMode, PreviewOfNoWindowEndsWithOne) {
    for (const char* commandLine : {"/p 0x4242", "/p", "/p 0", "/p:0", "-P abc"}) {
        resetProcessState();
        scripted::script.windowSizes[0x500] = {640, 480};
        EXPECT_EQ(saverMain(1, commandLine), 1) << commandLine;
        EXPECT_EQ(scripted::record.startErrors.size(), 1u) << commandLine;
        EXPECT_EQ(scripted::record.messageBoxes.size(), 1u) << commandLine;
        EXPECT_FALSE(scripted::hasEvent("CreateWindow")) << commandLine;
    }
    resetProcessState();
    scripted::script.windowSizes[0x600] = {800, 600};
    EXPECT_EQ(saverMain(1, "/p 0x600"), 0xDEAD);
}

}  // namespace
