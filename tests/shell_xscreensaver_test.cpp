/*
 * Checks how the saver enters itself in a .xscreensaver file, at three levels: the pure text edit,
 * the command line switch that asks for it, and the whole run down to the file, its backup, the
 * printed line and the exit code. The edit either inserts one entry at the end of the programs
 * list, adds such a list, or changes nothing and returns the reason. The install tests take their
 * expected text from the same edit() helper, so its exact output is pinned by the first table of
 * cases.
 */
#include "platform/scripted/scripted_platform.h"
#include "shell/install_xscreensaver.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "shell/xscreensaver_programs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// In these strings "\\n" is a backslash and the letter n, the mark that ends one program, while
// "\\\n" is a backslash before a real line break, which continues the value on the next line. The
// tests compare bytes, so tabs and spaces count.
const std::string kEntry = "\t\t\t\tsnowlark --root\t\t\t\t    \\n";
const std::string kHead = "programs:\t\t\t\t\t\t\t\t      \\\n";

// The head of a file as xscreensaver writes it: settings, then the programs
// with disabled entries, visuals, names and an entry wrapped over two lines.
const std::string kWrittenHead =
    "# XScreenSaver Preferences File\n"
    "# Written by xscreensaver-settings 6.06 for user on Wed Dec 16 07:00:00 2026.\n"
    "# https://www.jwz.org/xscreensaver/man1.html\n"
    "\n"
    "timeout:\t0:10:00\n"
    "mode:\t\tone\n"
    "selected:\t2\n"
    "\n"
    "textURL:\thttps://planet.debian.org/rss20.xml\n"
    "\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "\t\t  \"Qix (solid)\" \tqix --root --solid --segments 100\t\t    \\n\\\n"
    "\t   \"Qix (transparent)\" \tqix --root --count 4 --solid\t\t      \\\n"
    "\t\t\t\t  --transparent\t\t\t\t    \\n\\\n"
    "  GL: \t\t\t\tsquirtorus --root\t\t\t    \\n\\\n";
// A blank line ends the list.
const std::string kWrittenTail =
    "\n"
    "\n"
    "pointerHysteresis:\t10\n"
    "authWarningSlack:\t20\n";

struct EditCase {
    const char* name;
    std::string before;
    XscreensaverEdit result;
    std::string after;  // for XscreensaverAdded
};

// capacity is the size of the output buffer, so a test can make it too small. Output is returned
// only for XscreensaverAdded; with other results the text is "" and the length is not used.
std::string edit(const std::string& text, XscreensaverEdit* result, size_t capacity = 1 << 16) {
    std::string out(capacity, '\0');
    size_t length = 0;
    *result = addToXscreensaverPrograms(text.data(), text.size(), out.data(), out.size(), &length);
    return out.substr(0, *result == XscreensaverAdded ? length : 0);
}

class XscreensaverPrograms : public testing::TestWithParam<EditCase> {};

TEST_P(XscreensaverPrograms, AddsOnceAndKeepsTheRest) {
    const EditCase& c = GetParam();
    XscreensaverEdit result;
    std::string after = edit(c.before, &result);
    ASSERT_EQ(result, c.result);
    if (c.result != XscreensaverAdded) return;
    EXPECT_EQ(after, c.after);
    // The new entry is read back as listed: a second run changes nothing.
    edit(after, &result);
    EXPECT_EQ(result, XscreensaverAlreadyListed);
}

// A list whose last entry lacks its separator gets one: "programs: maze --root" is followed by a
// backslash and n, a continued line, then the new entry. In the escaped backslash case the first
// backslash escapes the second, so the n is a plain letter and a separator is still added. With
// two programs resources the last one is extended. An entry counts as listed when it is disabled,
// named or given by path, but not when the word is an argument of another program or part of a
// longer name.
INSTANTIATE_TEST_SUITE_P(
    Files, XscreensaverPrograms,
    testing::Values(
        EditCase{"NoFile", "", XscreensaverAdded, kHead + kEntry + "\n"},
        EditCase{"Minimal", kHead + kEntry + "\n", XscreensaverAlreadyListed, ""},
        EditCase{"WrittenByXscreensaver", kWrittenHead + kWrittenTail, XscreensaverAdded,
                 kWrittenHead + kEntry + "\\\n" + kWrittenTail},
        EditCase{"BlankLastLineWithoutSeparator", "programs: maze \\\n   \nmode: one\n", XscreensaverAdded,
                 "programs: maze \\\n   \\n\\\n" + kEntry + "\\\n\nmode: one\n"},
        EditCase{"LastEntryNotContinued", "programs: \\\n maze\\n\\\n xflame\\n\n\nmode: one\n", XscreensaverAdded,
                 "programs: \\\n maze\\n\\\n xflame\\n\\\n" + kEntry + "\n\nmode: one\n"},
        // Already there in every shape an entry can take.
        EditCase{"Disabled", "programs: maze --root \\n\\\n- snowlark --root \\n\\\n xflame\n",
                 XscreensaverAlreadyListed, ""},
        EditCase{"WithVisualAndName", "programs: \\\n  default: \"Christmas\" snowlark --music\\n\n",
                 XscreensaverAlreadyListed, ""},
        EditCase{"ByPath", "programs: /usr/libexec/xscreensaver/snowlark -root\n", XscreensaverAlreadyListed,
                 ""},
        EditCase{"LastWithoutSeparator", "programs: maze --root\\n snowlark", XscreensaverAlreadyListed, ""},
        // Near misses are other hacks.
        EditCase{"OtherNames", "programs: xsnowlark --root \\n\\\n snowlarks\\n\\\n maze snowlark\\n\n",
                 XscreensaverAdded,
                 "programs: xsnowlark --root \\n\\\n snowlarks\\n\\\n maze snowlark\\n\\\n" + kEntry + "\n"},
        EditCase{"CommentedOut", "! programs: snowlark --root\nprograms: maze --root\\n\n", XscreensaverAdded,
                 "! programs: snowlark --root\nprograms: maze --root\\n\\\n" + kEntry + "\n"},
        // A hand-written single entry gets its separator.
        EditCase{"SingleEntryNoSeparator", "programs: maze --root\nmode: one\n", XscreensaverAdded,
                 "programs: maze --root\\n\\\n" + kEntry + "\nmode: one\n"},
        EditCase{"EmptyValue", "mode: one\nprograms:\nlock: False\n", XscreensaverAdded,
                 "mode: one\nprograms:\\\n" + kEntry + "\nlock: False\n"},
        EditCase{"EscapedBackslashIsNoSeparator", "programs: echo \\\\n\n", XscreensaverAdded,
                 "programs: echo \\\\n\\n\\\n" + kEntry + "\n"},
        EditCase{"StarKeyAndLastOfTwo", "programs: maze\\n\n*programs: xflame\\n\n", XscreensaverAdded,
                 "programs: maze\\n\n*programs: xflame\\n\\\n" + kEntry + "\n"},
        EditCase{"AtEndWithoutNewline", "mode: one\nprograms: maze\\n", XscreensaverAdded,
                 "mode: one\nprograms: maze\\n\\\n" + kEntry},
        EditCase{"DanglingContinuationAtEnd", "programs: maze\\n\\", XscreensaverAdded,
                 "programs: maze\\n\\\n" + kEntry},
        // No programs yet: a resource of its own after the rest.
        EditCase{"NoPrograms", "mode: random\nlock: False\n", XscreensaverAdded,
                 "mode: random\nlock: False\n" + kHead + kEntry + "\n"},
        EditCase{"NoProgramsNoNewline", "mode: random", XscreensaverAdded,
                 "mode: random\n" + kHead + kEntry + "\n"},
        EditCase{"NoProgramsOpenContinuation", "textProgram: fortune \\\n", XscreensaverAdded,
                 "textProgram: fortune \\\n\n" + kHead + kEntry + "\n"},
        // Not resource files.
        EditCase{"LineWithoutColon", "programs: maze\\n\nthis is not a resource\n", XscreensaverNotResources,
                 ""},
        EditCase{"NulByte", std::string("mode: one\n\0\n", 12), XscreensaverNotResources, ""}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(XscreensaverPrograms, EveryOriginalByteStaysInOrder) {
    XscreensaverEdit result;
    std::string before = kWrittenHead + kWrittenTail;
    std::string after = edit(before, &result);
    ASSERT_EQ(result, XscreensaverAdded);
    // One insertion: a common prefix and a common suffix cover the original.
    size_t prefix = 0;
    while (prefix < before.size() && before[prefix] == after[prefix]) ++prefix;
    size_t suffix = 0;
    // The suffix may use only what the prefix left over. Without that bound, bytes that repeat
    // around the insertion would be counted twice and the sum could go past the size of the
    // original.
    while (suffix < before.size() - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    EXPECT_EQ(prefix + suffix, before.size());
}

TEST(XscreensaverPrograms, ResultLargerThanTheBufferIsRefused) {
    XscreensaverEdit result;
    std::string before = kWrittenHead + kWrittenTail;
    // This file needs 31 more bytes, the 29 of kEntry and a backslash with a line break, so 10
    // spare bytes are too few.
    edit(before, &result, before.size() + 10);
    EXPECT_EQ(result, XscreensaverTooLarge);
    edit("", &result, 20);
    EXPECT_EQ(result, XscreensaverTooLarge);
}

struct SwitchCase {
    const char* commandLine;
    int result;
    // Looked at only when result is 0; the rows with result 1 hold Configure as a filler.
    SaverMode mode;
};

class InstallSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(InstallSwitch, IsAWholeWordBeforeTheClassicSwitches) {
    scripted::reset();
    // parseCommandLine() leaves the mode in this global, so one from the case before must not
    // linger.
    gShell = ShellState{};
    const SwitchCase& c = GetParam();
    ASSERT_EQ(parseCommandLine(c.commandLine), c.result);
    if (c.result == 0) {
        EXPECT_EQ(gShell.saverMode, c.mode);
    }
}

// The switch counts when it stands as a word of its own, also next to /s or /c, and then wins over
// them. Glued to other letters it is not taken: "x--install-xscreensaver" gives 1. With "-s" glued
// on, the word is not the install switch either, but the "-s" in it is still found and selects
// Saver.
INSTANTIATE_TEST_SUITE_P(Words, InstallSwitch,
                         testing::Values(SwitchCase{"--install-xscreensaver", 0, InstallXscreensaver},
                                         SwitchCase{"/s --install-xscreensaver", 0, InstallXscreensaver},
                                         SwitchCase{"--install-xscreensaver /c", 0, InstallXscreensaver},
                                         SwitchCase{"--install-xscreensavers", 1, Configure},
                                         SwitchCase{"x--install-xscreensaver", 1, Configure},
                                         SwitchCase{"--install-xscreensaver-s", 0, Saver}));

// The whole switch, from the command line to the file and the exit code.
struct InstallCase {
    const char* name;
    bool present;
    std::string before;
    bool unreadable;
    bool failWrite;
    int exitCode;
    bool replaced;
    // Begins with "out: " or "err: ", so the stream is checked together with the wording.
    const char* messageStart;
};

// In this namespace the class name hides the mode value InstallXscreensaver, so the InstallSwitch
// cases that use the value must stay above this line.
class InstallXscreensaver : public testing::TestWithParam<InstallCase> {};

TEST_P(InstallXscreensaver, WritesOnlyWhenItMust) {
    const InstallCase& c = GetParam();
    scripted::reset();
    if (c.present) scripted::script.userFiles[".xscreensaver"] = c.before;
    if (c.unreadable) scripted::script.unreadableUserFiles.push_back(".xscreensaver");
    scripted::script.failUserFileWrite = c.failWrite;
    EXPECT_EQ(saverMain(1, "--install-xscreensaver"), c.exitCode);

    ASSERT_EQ(scripted::record.printedLines.size(), 1u);
    EXPECT_EQ(scripted::record.printedLines[0].rfind(c.messageStart, 0), 0u) << scripted::record.printedLines[0];
    EXPECT_EQ(scripted::record.userFileReplacements, c.replaced ? 1 : 0);
    auto& files = scripted::script.userFiles;
    if (c.replaced) {
        XscreensaverEdit result;
        // The text edit has its own tests; here the same edit gives the expected text, so this
        // checks that the file received it unchanged.
        EXPECT_EQ(files[".xscreensaver"], edit(c.before, &result));
        EXPECT_EQ(files.count(".xscreensaver.bak"), c.present ? 1u : 0u);
        if (c.present) {
            EXPECT_EQ(files[".xscreensaver.bak"], c.before);
        }
    } else {
        // Without a replacement the file stays as it was and no backup appears, also when the
        // write failed.
        EXPECT_EQ(files.count(".xscreensaver"), c.present ? 1u : 0u);
        if (c.present) {
            EXPECT_EQ(files[".xscreensaver"], c.before);
        }
        EXPECT_EQ(files.count(".xscreensaver.bak"), 0u);
    }
}

// In "Unreadable" and "WriteFails" the content is a valid resource file, so the exit code 1 comes
// from the scripted failure and not from the text. "Bad" can be read but has a line without a
// colon. "Listed" succeeds with nothing written, since there is nothing to add.
INSTANTIATE_TEST_SUITE_P(
    Files, InstallXscreensaver,
    testing::Values(InstallCase{"None", false, "", false, false, 0, true, "out: snowlark: added"},
                    InstallCase{"Written", true, kWrittenHead + kWrittenTail, false, false, 0, true,
                                "out: snowlark: added"},
                    InstallCase{"Listed", true, kHead + kEntry + "\n", false, false, 0, false,
                                "out: snowlark: .xscreensaver already lists"},
                    InstallCase{"Unreadable", true, "mode: one\n", true, false, 1, false,
                                "err: snowlark: cannot read"},
                    InstallCase{"Bad", true, "garbage\n", false, false, 1, false, "err: snowlark: .xscreensaver is not"},
                    InstallCase{"WriteFails", true, "mode: one\n", false, true, 1, false,
                                "err: snowlark: cannot write"}),
    [](const testing::TestParamInfo<InstallCase>& info) { return std::string(info.param.name); });

}  // namespace
