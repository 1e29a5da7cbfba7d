#include "platform/scripted/scripted_platform.h"
#include "shell/shell.h"
#include "shell/settings_overrides.h"
#include "shell/shell_state.h"

#include <gtest/gtest.h>

namespace {

struct CommandLineCase {
    const char* commandLine;
    int result;
    SaverMode mode;
    WindowHandle host;  // 0x500 is the scripted foreground window
};

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, PicksModeAndHost) {
    scripted::reset();
    gShell = ShellState{};
    gShell.saverMode = (SaverMode)99;
    const CommandLineCase& c = GetParam();
    ASSERT_EQ(parseCommandLine(c.commandLine), c.result) << c.commandLine;
    // 3: the mode is known, its window is not.
    if (c.result == 0 || c.result == 3) {
        EXPECT_EQ(gShell.saverMode, c.mode);
        EXPECT_EQ(gShell.hostWindow, c.host);
    } else {
        EXPECT_EQ(gShell.saverMode, (SaverMode)99);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLine,
    testing::Values(
        // All sixteen switches, each alone.
        CommandLineCase{"-c", 0, Configure, 0}, CommandLineCase{"-C", 0, Configure, 0},
        CommandLineCase{"/c", 0, Configure, 0}, CommandLineCase{"/C", 0, Configure, 0},
        CommandLineCase{"-p 7", 0, Preview, 7}, CommandLineCase{"-P 7", 0, Preview, 7},
        CommandLineCase{"/p 7", 0, Preview, 7}, CommandLineCase{"/P 7", 0, Preview, 7},
        CommandLineCase{"-s", 0, Saver, 0x500}, CommandLineCase{"-S", 0, Saver, 0x500},
        CommandLineCase{"/s", 0, Saver, 0x500}, CommandLineCase{"/S", 0, Saver, 0x500},
        CommandLineCase{"-a 9", 0, ChangePassword, 9}, CommandLineCase{"-A 9", 0, ChangePassword, 9},
        CommandLineCase{"/a 9", 0, ChangePassword, 9}, CommandLineCase{"/A 9", 0, ChangePassword, 9},
        // Empty: the settings dialog, no host.
        CommandLineCase{"", 0, Configure, 0},
        // Table order decides, not position.
        CommandLineCase{"/s /c", 0, Configure, 0}, CommandLineCase{"/s /p 44", 0, Preview, 44},
        // The number right after the switch; blanks and a sign allowed.
        CommandLineCase{"/p 1234", 0, Preview, 1234}, CommandLineCase{"/P1234", 0, Preview, 1234},
        CommandLineCase{"/p   +56", 0, Preview, 56}, CommandLineCase{"/p\t78x", 0, Preview, 78},
        // No number, or 0: the foreground window for the saver and the
        // password change, no owner for the settings, and no preview at all.
        CommandLineCase{"/s 0", 0, Saver, 0x500}, CommandLineCase{"/a", 0, ChangePassword, 0x500},
        CommandLineCase{"/p", 3, Preview, 0}, CommandLineCase{"/P", 3, Preview, 0},
        CommandLineCase{"/p 0", 3, Preview, 0}, CommandLineCase{"-p 0", 3, Preview, 0},
        CommandLineCase{"/p:0", 3, Preview, 0}, CommandLineCase{"/p abc", 3, Preview, 0},
        CommandLineCase{"/p -0", 3, Preview, 0},
        // The owner of the settings as the system's settings name it, after a colon or a blank.
        CommandLineCase{"/c:1234", 0, Configure, 1234}, CommandLineCase{"/c 1234", 0, Configure, 1234},
        CommandLineCase{"/c:0x4d2", 0, Configure, 0x4d2}, CommandLineCase{"/p:77", 0, Preview, 77},
        // A switch inside a longer word counts.
        CommandLineCase{"C:\\saver-config", 0, Configure, 0},
        // No switch at all.
        CommandLineCase{"/x", 1, Configure, 0}, CommandLineCase{"hello", 1, Configure, 0},
        CommandLineCase{"/", 1, Configure, 0},
        // Hex ids as the X11 hosts write them, and ids beyond 32 bits kept
        // whole for the platform to refuse.
        CommandLineCase{"/p 0x1f4", 0, Preview, 0x1f4}, CommandLineCase{"/p 0X1F4", 0, Preview, 0x1f4},
        CommandLineCase{"/p 4294968589", 0, Preview, 4294968589ull},
        CommandLineCase{"/p 0x10000050d", 0, Preview, 0x10000050dull},
        CommandLineCase{"/p 0x", 3, Preview, 0}, CommandLineCase{"/p 0xg1", 3, Preview, 0},
        // Help and version are whole words, wherever they stand.
        CommandLineCase{"--help", 0, ShowHelp, 0}, CommandLineCase{"/s --version", 0, ShowVersion, 0},
        CommandLineCase{"--helpful", 1, Configure, 0}));

// The words of the X11 screen saver hosts and the settings overrides.
struct HostWordsCase {
    const char* commandLine;
    int result;
    SaverMode mode;
    WindowHandle host;  // 0x600 is the scripted host window of the environment
    SettingsOverrides overrides;
};

class HostWords : public testing::TestWithParam<HostWordsCase> {};

TEST_P(HostWords, PickHostedModeWindowAndOverrides) {
    scripted::reset();
    gShell = ShellState{};
    gShell.saverMode = (SaverMode)99;
    const HostWordsCase& c = GetParam();
    ASSERT_EQ(parseCommandLine(c.commandLine), c.result) << c.commandLine;
    if (c.result == 2) return;  // 3: the hosted mode without its window
    EXPECT_EQ(gShell.saverMode, c.mode) << c.commandLine;
    EXPECT_EQ(gShell.hostWindow, c.host) << c.commandLine;
    EXPECT_EQ(gShell.overrides.showCharacters, c.overrides.showCharacters) << c.commandLine;
    EXPECT_EQ(gShell.overrides.backgroundChoice, c.overrides.backgroundChoice) << c.commandLine;
    EXPECT_EQ(gShell.overrides.playMusic, c.overrides.playMusic) << c.commandLine;
}

constexpr SettingsOverrides kStored = {-1, -1, -1};

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostWords,
    testing::Values(
        // The window from the environment (or the root window).
        HostWordsCase{"-root", 0, Hosted, 0x600, kStored}, HostWordsCase{"--root", 0, Hosted, 0x600, kStored},
        // A named window wins over the environment, in either order.
        HostWordsCase{"-window-id 0x600001", 0, Hosted, 0x600001, kStored},
        HostWordsCase{"--window-id 6291457", 0, Hosted, 6291457, kStored},
        HostWordsCase{"--window-id=0X60000A", 0, Hosted, 0x60000A, kStored},
        HostWordsCase{"--root --window-id 77", 0, Hosted, 77, kStored},
        HostWordsCase{"--window-id 77 -root", 0, Hosted, 77, kStored},
        // Ids beyond 32 bits reach the platform whole, which refuses them.
        HostWordsCase{"--window-id 0x10000050d", 0, Hosted, 0x10000050dull, kStored},
        // A bad or missing id names no window, and never means the root window.
        HostWordsCase{"--window-id", 3, Hosted, 0, kStored}, HostWordsCase{"--window-id 0", 3, Hosted, 0, kStored},
        HostWordsCase{"--window-id 0x", 3, Hosted, 0, kStored},
        HostWordsCase{"--window-id 12ab", 3, Hosted, 0, kStored},
        HostWordsCase{"--window-id -5", 3, Hosted, 0, kStored},
        HostWordsCase{"--window-id 99999999999999999999999", 0, Hosted, UINT64_MAX, kStored},
        // Settings overrides, with the hosted mode or a classic switch; the
        // last word wins. Their "-c" never picks the settings dialog.
        HostWordsCase{"--root --no-characters --background 1 --no-music", 0, Hosted, 0x600, {0, 1, 0}},
        HostWordsCase{"--root --characters --music --background=0", 0, Hosted, 0x600, {1, 0, 1}},
        HostWordsCase{"--root --music --no-music", 0, Hosted, 0x600, {-1, -1, 0}},
        HostWordsCase{"/s --no-characters", 0, Saver, 0x500, {0, -1, -1}},
        HostWordsCase{"--no-characters /s", 0, Saver, 0x500, {0, -1, -1}},
        HostWordsCase{"/p 0x44 --background 2", 0, Preview, 0x44, {-1, 2, -1}},
        // Overrides alone: the settings dialog, as nothing at all.
        HostWordsCase{"--no-music", 0, Configure, 0, {-1, -1, 0}},
        // Backgrounds outside 0..2 and unknown long words.
        HostWordsCase{"--root --background 3", 2, Hosted, 0, kStored},
        HostWordsCase{"--root --background", 2, Hosted, 0, kStored},
        HostWordsCase{"--root --background -1", 2, Hosted, 0, kStored},
        HostWordsCase{"--root --background 12", 2, Hosted, 0, kStored},
        // A host's own options beside the host words are passed over.
        HostWordsCase{"--root -fps", 0, Hosted, 0x600, kStored},
        // Words that only start like a host word stay classic text.
        HostWordsCase{"--rooted /s", 0, Saver, 0x500, kStored}));

// What the command line gives, laid over what the store holds.
TEST(HostWordsOverrides, ReplaceOnlyWhatIsGiven) {
    struct Case {
        const char* commandLine;
        SaverSettings stored;
        SaverSettings expected;
    };
    const Case cases[] = {
        {"--root", {1, 2, 1}, {1, 2, 1}},
        {"--root --no-characters --background 0 --no-music", {1, 2, 1}, {0, 0, 0}},
        {"--root --characters --music --background 1", {0, 0, 0}, {1, 1, 1}},
        {"/s --background 2", {0, 1, 0}, {0, 2, 0}},
        // Whatever the store holds is kept when nothing is given.
        {"/s", {7, -3, 5}, {7, -3, 5}},
    };
    for (const Case& c : cases) {
        scripted::reset();
        ASSERT_EQ(parseCommandLine(c.commandLine), 0) << c.commandLine;
        SaverSettings settings = c.stored;
        applySettingsOverrides(&settings, gShell.overrides);
        EXPECT_EQ(settings.showCharacters, c.expected.showCharacters) << c.commandLine;
        EXPECT_EQ(settings.backgroundChoice, c.expected.backgroundChoice) << c.commandLine;
        EXPECT_EQ(settings.playMusic, c.expected.playMusic) << c.commandLine;
    }
}

TEST(HostWordsEnvironment, NoHostWindowAtAllNamesNoWindow) {
    scripted::reset();
    scripted::script.environmentHostWindow = 0;
    EXPECT_EQ(parseCommandLine("--root"), 3);
}

TEST(CommandLineNumber, HugeNumbersDoNotWrapToSmallWindows) {
    scripted::reset();
    ASSERT_EQ(parseCommandLine("/p 99999999999999999999999"), 0);
    EXPECT_EQ(gShell.hostWindow, UINT64_MAX);
}

}  // namespace
