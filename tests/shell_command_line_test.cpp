#include "platform/scripted/scripted_platform.h"
#include "shell/shell.h"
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
    ASSERT_EQ(parseCommandLine(c.commandLine), c.result);
    if (c.result == 0) {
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
        CommandLineCase{"-c", 0, Configure, 0x500}, CommandLineCase{"-C", 0, Configure, 0x500},
        CommandLineCase{"/c", 0, Configure, 0x500}, CommandLineCase{"/C", 0, Configure, 0x500},
        CommandLineCase{"-p 7", 0, Preview, 7}, CommandLineCase{"-P 7", 0, Preview, 7},
        CommandLineCase{"/p 7", 0, Preview, 7}, CommandLineCase{"/P 7", 0, Preview, 7},
        CommandLineCase{"-s", 0, Saver, 0x500}, CommandLineCase{"-S", 0, Saver, 0x500},
        CommandLineCase{"/s", 0, Saver, 0x500}, CommandLineCase{"/S", 0, Saver, 0x500},
        CommandLineCase{"-a 9", 0, ChangePassword, 9}, CommandLineCase{"-A 9", 0, ChangePassword, 9},
        CommandLineCase{"/a 9", 0, ChangePassword, 9}, CommandLineCase{"/A 9", 0, ChangePassword, 9},
        // Empty: the settings dialog, no host.
        CommandLineCase{"", 0, Configure, 0},
        // Table order decides, not position.
        CommandLineCase{"/s /c", 0, Configure, 0x500}, CommandLineCase{"/s /p 44", 0, Preview, 44},
        // The number right after the switch; blanks and a sign allowed.
        CommandLineCase{"/p 1234", 0, Preview, 1234}, CommandLineCase{"/P1234", 0, Preview, 1234},
        CommandLineCase{"/p   +56", 0, Preview, 56}, CommandLineCase{"/p\t78x", 0, Preview, 78},
        // No number, or 0: the foreground window.
        CommandLineCase{"/p", 0, Preview, 0x500}, CommandLineCase{"/p 0", 0, Preview, 0x500},
        CommandLineCase{"/c:1234", 0, Configure, 0x500},
        // A switch inside a longer word counts.
        CommandLineCase{"C:\\saver-config", 0, Configure, 0x500},
        // No switch at all.
        CommandLineCase{"/x", 1, Configure, 0}, CommandLineCase{"hello", 1, Configure, 0},
        CommandLineCase{"/", 1, Configure, 0}));

TEST(CommandLineNumber, HugeNumbersDoNotWrapToSmallWindows) {
    scripted::reset();
    ASSERT_EQ(parseCommandLine("/p 99999999999999999999999"), 0);
    EXPECT_EQ(gShell.hostWindow, UINT64_MAX);
}

}  // namespace
