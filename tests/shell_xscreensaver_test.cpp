/*
 * Checks the edit that makes snowlark the selected program of an .xscreensaver file, and the
 * command line switch that applies it to the user's file. The first table passes file texts
 * through edit() to selectInXscreensaver, compares the output byte for byte and edits it a second
 * time. The install table then runs saverMain against scripted user files and computes the file it
 * expects with the same edit(). So the first table settles the layout of the text, while the
 * second covers reading, replacing, backup, messages and exit codes.
 */
#include "platform/scripted/scripted_platform.h"
#include "shell/install_xscreensaver.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "shell/xscreensaver_programs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The entry as the edit appends it. It ends in a backslash and the letter n, the two characters
// that separate programs, not in a line break. What follows it, a continuation, a line break or
// nothing, depends on how the old list ended, so each case adds that itself.
const std::string kEntry = "\t\t\t\tsnowlark --root\t\t\t\t    \\n";
// Starts the list in a file that has none. The closing backslash and line break continue the
// value, so the entry on the next line belongs to it.
const std::string kHead = "programs:\t\t\t\t\t\t\t\t      \\\n";

// The settings lines added when a file has none.
std::string sel(int index) { return "mode:\t\tone\nselected:\t" + std::to_string(index) + "\n"; }

// The head of a file as xscreensaver writes it: settings, then the programs
// with disabled entries, visuals, names and an entry wrapped over two lines
// (five entries).
std::string writtenHead(const std::string& mode, const std::string& selected) {
    // Programs count from 0: maze 0, superquadrics 1, the two Qix entries 2 and 3, squirtorus 4.
    // An appended entry therefore gets index 5. The last line ends in a continuation, so the blank
    // line that opens kWrittenTail still belongs to the list and ends it.
    return "# XScreenSaver Preferences File\n"
           "# Written by xscreensaver-settings 6.06 for user on Wed Dec 16 07:00:00 2026.\n"
           "# https://www.jwz.org/xscreensaver/man1.html\n"
           "\n"
           "timeout:\t0:10:00\n"
           "mode:\t\t" + mode + "\n"
           "selected:\t" + selected + "\n"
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
}
// A blank line ends the list.
const std::string kWrittenTail =
    "\n"
    "\n"
    "pointerHysteresis:\t10\n"
    "authWarningSlack:\t20\n";

// One file text and what the edit must make of it. For the other verdicts after is not compared
// and stays empty.
struct EditCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string before;
    XscreensaverEdit result;
    std::string after;  // for XscreensaverChanged
};

// Runs the edit into a buffer of exactly capacity bytes, 65536 unless a test wants it tight. The
// verdict comes back through result; the returned text is empty unless that verdict is
// XscreensaverChanged.
std::string edit(const std::string& text, XscreensaverEdit* result, size_t capacity = 1 << 16,
                 XscreensaverSelection* selection = nullptr) {
    std::string out(capacity, '\0');
    size_t length = 0;
    // Takes the report for callers that pass no selection, so the edit is given a real object in
    // either case.
    XscreensaverSelection ignored;
    *result = selectInXscreensaver(text.data(), text.size(), out.data(), out.size(), &length,
                                   selection ? selection : &ignored);
    // The buffer was filled to its full capacity with zero bytes, so it is cut to the length the
    // edit reported.
    return out.substr(0, *result == XscreensaverChanged ? length : 0);
}

class XscreensaverFile : public testing::TestWithParam<EditCase> {};

TEST_P(XscreensaverFile, SelectsTheHackOnceAndKeepsTheRest) {
    const EditCase& c = GetParam();
    XscreensaverEdit result;
    std::string after = edit(c.before, &result);
    ASSERT_EQ(result, c.result);
    // The other verdicts produce no text, so there is nothing to compare or to edit again.
    if (c.result != XscreensaverChanged) return;
    EXPECT_EQ(after, c.after);
    // The result is read back as selected: a second run changes nothing.
    edit(after, &result);
    EXPECT_EQ(result, XscreensaverAlreadySelected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, XscreensaverFile,
    testing::Values(
        EditCase{"NoFile", "", XscreensaverChanged, sel(0) + kHead + kEntry + "\n"},
        EditCase{"Minimal", sel(0) + kHead + kEntry + "\n", XscreensaverAlreadySelected, ""},
        // As xscreensaver-settings writes it: in each mode the entry goes
        // last, the mode and the index are set where they are.
        EditCase{"WrittenOneModeAnotherSelected", writtenHead("one", "2") + kWrittenTail, XscreensaverChanged,
                 writtenHead("one", "5") + kEntry + "\\\n" + kWrittenTail},
        EditCase{"WrittenRandomMode", writtenHead("random", "-1") + kWrittenTail, XscreensaverChanged,
                 writtenHead("one", "5") + kEntry + "\\\n" + kWrittenTail},
        EditCase{"WrittenBlankOnly", writtenHead("blank", "0") + kWrittenTail, XscreensaverChanged,
                 writtenHead("one", "5") + kEntry + "\\\n" + kWrittenTail},
        // Listed already: only the settings change, to its index.
        EditCase{"ListedInRandomMode", "mode:\t\trandom\nselected:\t-1\nprograms: maze\\n snowlark --root\\n xflame\n",
                 XscreensaverChanged, "mode:\t\tone\nselected:\t1\nprograms: maze\\n snowlark --root\\n xflame\n"},
        EditCase{"ListedAnotherSelected", "mode: one\nselected: 0\nprograms: maze\\n snowlark\n", XscreensaverChanged,
                 "mode: one\nselected: 1\nprograms: maze\\n snowlark\n"},
        EditCase{"ListedDisabled", "programs: maze --root \\n\\\n- snowlark --root \\n\\\n xflame\n",
                 XscreensaverChanged, sel(1) + "programs: maze --root \\n\\\n- snowlark --root \\n\\\n xflame\n"},
        EditCase{"EnabledBeforeDisabled", "programs: - snowlark\\n maze\\n snowlark --no-music\n", XscreensaverChanged,
                 sel(2) + "programs: - snowlark\\n maze\\n snowlark --no-music\n"},
        EditCase{"WithVisualAndName", "programs: \\\n  default: \"Christmas\" snowlark --music\\n\n",
                 XscreensaverChanged, sel(0) + "programs: \\\n  default: \"Christmas\" snowlark --music\\n\n"},
        EditCase{"ByPath", "programs: /usr/libexec/xscreensaver/snowlark -root\n", XscreensaverChanged,
                 sel(0) + "programs: /usr/libexec/xscreensaver/snowlark -root\n"},
        EditCase{"LastWithoutSeparator", "programs: maze --root\\n snowlark", XscreensaverChanged,
                 sel(1) + "programs: maze --root\\n snowlark"},
        // Counted as xscreensaver counts: empty entries are none, a wrapped
        // entry is one, an escaped backslash before "n" separates nothing.
        EditCase{"CountedAsXscreensaverCounts",
                 "programs: \\\n\tmaze\\n\\n  \\n\\\n- GL: superquadrics\\n\\\n  \"Qix\" qix\\\n --solid\\n\\\n echo "
                 "\\\\n x\\n\n",
                 XscreensaverChanged,
                 sel(4) +
                     "programs: \\\n\tmaze\\n\\n  \\n\\\n- GL: superquadrics\\n\\\n  \"Qix\" qix\\\n --solid\\n\\\n "
                     "echo \\\\n x\\n\\\n" +
                     kEntry + "\n"},
        // Keys as xscreensaver matches them: without case; "*programs" and
        // "mode :" are other keys; the last of a key wins.
        EditCase{"KeysWithoutCase", "Mode: One\nPrograms: maze\\n snowlark\n", XscreensaverChanged,
                 "Mode: One\nselected:\t1\nPrograms: maze\\n snowlark\n"},
        EditCase{"StarKeyIsNotRead", "programs: maze\\n\n*programs: snowlark\\n\n", XscreensaverChanged,
                 sel(1) + "programs: maze\\n\\\n" + kEntry + "\n*programs: snowlark\\n\n"},
        EditCase{"BlankBeforeColonIsAnotherKey", "mode : one\nprograms: snowlark\n", XscreensaverChanged,
                 "mode : one\n" + sel(0) + "programs: snowlark\n"},
        EditCase{"LastOfTwo", "programs: snowlark\\n\nprograms: xflame\\n\n", XscreensaverChanged,
                 "programs: snowlark\\n\n" + sel(1) + "programs: xflame\\n\\\n" + kEntry + "\n"},
        EditCase{"EmptyModeValue", "mode:\nprograms: snowlark\n", XscreensaverChanged,
                 "mode:\tone\nselected:\t0\nprograms: snowlark\n"},
        // Near misses are other hacks.
        EditCase{"OtherNames", "programs: xsnowlark --root \\n\\\n snowlarks\\n\\\n maze snowlark\\n\n",
                 XscreensaverChanged,
                 sel(3) + "programs: xsnowlark --root \\n\\\n snowlarks\\n\\\n maze snowlark\\n\\\n" + kEntry + "\n"},
        EditCase{"CommentedOut", "! programs: snowlark --root\nprograms: maze --root\\n\n", XscreensaverChanged,
                 "! programs: snowlark --root\n" + sel(1) + "programs: maze --root\\n\\\n" + kEntry + "\n"},
        // The entry's layout after each way a list can end.
        EditCase{"BlankLastLineWithoutSeparator", "programs: maze \\\n   \nmode: one\n", XscreensaverChanged,
                 "programs: maze \\\n   \\n\\\n" + kEntry + "\\\n\nmode: one\nselected:\t1\n"},
        EditCase{"LastEntryNotContinued", "programs: \\\n maze\\n\\\n xflame\\n\n\nmode: one\n", XscreensaverChanged,
                 "programs: \\\n maze\\n\\\n xflame\\n\\\n" + kEntry + "\n\nmode: one\nselected:\t2\n"},
        EditCase{"SingleEntryNoSeparator", "programs: maze --root\nmode: one\n", XscreensaverChanged,
                 "programs: maze --root\\n\\\n" + kEntry + "\nmode: one\nselected:\t1\n"},
        EditCase{"EmptyValue", "mode: one\nprograms:\nlock: False\n", XscreensaverChanged,
                 "mode: one\nselected:\t0\nprograms:\\\n" + kEntry + "\nlock: False\n"},
        EditCase{"EscapedBackslashIsNoSeparator", "programs: echo \\\\n\n", XscreensaverChanged,
                 sel(1) + "programs: echo \\\\n\\n\\\n" + kEntry + "\n"},
        EditCase{"AtEndWithoutNewline", "mode: one\nprograms: maze\\n", XscreensaverChanged,
                 "mode: one\nselected:\t1\nprograms: maze\\n\\\n" + kEntry},
        EditCase{"DanglingContinuationAtEnd", "programs: maze\\n\\", XscreensaverChanged,
                 sel(1) + "programs: maze\\n\\\n" + kEntry},
        EditCase{"ModeLastWithoutNewline", "programs: maze\\n\nmode: random", XscreensaverChanged,
                 "programs: maze\\n\\\n" + kEntry + "\nselected:\t1\nmode: one"},
        // No programs yet: a resource of its own after the rest.
        EditCase{"NoPrograms", "mode: random\nlock: False\n", XscreensaverChanged,
                 "mode: one\nlock: False\nselected:\t0\n" + kHead + kEntry + "\n"},
        EditCase{"NoProgramsNoNewline", "mode: random", XscreensaverChanged,
                 "mode: one\nselected:\t0\n" + kHead + kEntry + "\n"},
        EditCase{"NoProgramsOpenContinuation", "textProgram: fortune \\\n", XscreensaverChanged,
                 "textProgram: fortune \\\n\n" + sel(0) + kHead + kEntry + "\n"},
        // Not resource files.
        EditCase{"LineWithoutColon", "programs: maze\\n\nthis is not a resource\n", XscreensaverNotResources, ""},
        EditCase{"NulByte", std::string("mode: one\n\0\n", 12), XscreensaverNotResources, ""}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(XscreensaverFile, EveryOriginalByteStaysInOrder) {
    // Selected already at the index the entry gets: one insertion, so a
    // common prefix and a common suffix cover the original.
    XscreensaverEdit result;
    // The five entries make the new one number 5, which this file already selects in mode one, so
    // neither settings line has to change.
    std::string before = writtenHead("one", "5") + kWrittenTail;
    std::string after = edit(before, &result);
    ASSERT_EQ(result, XscreensaverChanged);
    size_t prefix = 0;
    while (prefix < before.size() && before[prefix] == after[prefix]) ++prefix;
    size_t suffix = 0;
    // The suffix may use only bytes that the prefix has not counted; without this bound a repeated
    // byte next to the insertion could be counted twice.
    while (suffix < before.size() - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // The sum reaches the full size only if the original was split in at most one place. Turning
    // abcd into abXcd gives 2 + 2 = 4, but abYd gives only 2 + 1 = 3.
    EXPECT_EQ(prefix + suffix, before.size());
}

TEST(XscreensaverFile, ReportsWhatItFoundAndChanged) {
    XscreensaverEdit result;
    XscreensaverSelection s;
    // Mode random and index -1 both differ from what is needed, and snowlark is not listed, so all
    // three flags must be set.
    edit(writtenHead("random", "-1") + kWrittenTail, &result, 1 << 16, &s);
    ASSERT_EQ(result, XscreensaverChanged);
    EXPECT_TRUE(s.added && s.modeSet && s.selectedSet);
    EXPECT_EQ(s.index, 5);
    EXPECT_STREQ(s.oldMode, "random");
    EXPECT_STREQ(s.oldSelected, "-1");
    // s still holds the first call's report, so these checks also show that a call replaces old
    // values: added goes back to false and oldMode from random to empty.
    edit("programs: snowlark\n", &result, 1 << 16, &s);
    EXPECT_FALSE(s.added);
    EXPECT_STREQ(s.oldMode, "");
}

TEST(XscreensaverFile, ResultLargerThanTheBufferIsRefused) {
    XscreensaverEdit result;
    std::string before = writtenHead("one", "2") + kWrittenTail;
    // Ten spare bytes are too few: the entry takes 29 bytes and its continuation and line break 2
    // more, while changing the index from 2 to 5 adds none.
    edit(before, &result, before.size() + 10);
    EXPECT_EQ(result, XscreensaverTooLarge);
    // An empty file needs the settings lines, the list head and the entry, and the entry alone is
    // longer than 20 bytes.
    edit("", &result, 20);
    EXPECT_EQ(result, XscreensaverTooLarge);
}

// A command line and how it must be parsed. The mode is compared only when the result is 0, so
// Configure in the rows with result 1 is not checked.
struct SwitchCase {
    const char* commandLine;
    int result;
    SaverMode mode;
};

class InstallSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(InstallSwitch, IsAWholeWordBeforeTheClassicSwitches) {
    scripted::reset();
    // The parser leaves its mode in the global shell state, so a mode kept from the row before
    // could pass for a parsed one.
    gShell = ShellState{};
    const SwitchCase& c = GetParam();
    ASSERT_EQ(parseCommandLine(c.commandLine), c.result);
    if (c.result == 0) {
        EXPECT_EQ(gShell.saverMode, c.mode);
    }
}

// The switch wins over a classic switch on either side of it. A letter attached to its front or
// end makes it another word, and parsing returns 1. In the last row the longer word is not the
// switch either, but its final -s is taken as the classic saver switch.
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
    // When false, no file is placed, and before must be empty, because the expected new file is
    // computed from it.
    bool present;
    std::string before;
    bool unreadable;
    bool failWrite;
    bool changing;      // reading finds another program writing it
    // One such replacement is tried again and succeeds; three in a row end in giving up with exit
    // code 1.
    int changedWrites;  // replacements that find it changed since it was read
    int exitCode;
    // True expects exactly one replacement, and a backup if there was a file before; false expects
    // the user's files as they were.
    bool replaced;
    const char* message;  // the line printed, or its start when it ends in "..."
};

// From here on this class hides the saver mode of the same name inside the namespace. The switch
// table above needs the mode, so it has to stay above this declaration.
class InstallXscreensaver : public testing::TestWithParam<InstallCase> {};

TEST_P(InstallXscreensaver, WritesOnlyWhenItMust) {
    const InstallCase& c = GetParam();
    scripted::reset();
    if (c.present) scripted::script.userFiles[".xscreensaver"] = c.before;
    if (c.unreadable) scripted::script.unreadableUserFiles.push_back(".xscreensaver");
    scripted::script.failUserFileWrite = c.failWrite;
    scripted::script.userFilesChanging = c.changing;
    scripted::script.changedUserFileWrites = c.changedWrites;
    EXPECT_EQ(saverMain(1, "--install-xscreensaver"), c.exitCode);

    // Each outcome prints exactly one line, even when the file had to be read again. Stopping here
    // also keeps the access to the first line valid.
    ASSERT_EQ(scripted::record.printedLines.size(), 1u);
    std::string message = c.message;
    const std::string& line = scripted::record.printedLines[0];
    // A message ending in three dots is compared without them as a prefix. Searching backwards
    // from position 0 can match only at the start, so the result is 0 when the line begins with
    // the text and npos otherwise.
    if (message.size() > 3 && message.compare(message.size() - 3, 3, "...") == 0)
        EXPECT_EQ(line.rfind(message.substr(0, message.size() - 3), 0), 0u) << line;
    else
        EXPECT_EQ(line, message);
    // An attempt that finds the file changed is not counted: ChangedOnceMeanwhile needs two
    // attempts and still expects 1.
    EXPECT_EQ(scripted::record.userFileReplacements, c.replaced ? 1 : 0);
    // The map that supplied the file also receives the replacement and the backup, so after the
    // run it shows what the user would find.
    auto& files = scripted::script.userFiles;
    if (c.replaced) {
        XscreensaverEdit result;
        EXPECT_EQ(files[".xscreensaver"], edit(c.before, &result));
        // A file made from nothing has no old contents to keep, so no backup may appear.
        EXPECT_EQ(files.count(".xscreensaver.bak"), c.present ? 1u : 0u);
        if (c.present) {
            EXPECT_EQ(files[".xscreensaver.bak"], c.before);
        }
    } else {
        // The count comes before any indexing, since indexing a missing name would create it and
        // hide a file that was wrongly made or lost.
        EXPECT_EQ(files.count(".xscreensaver"), c.present ? 1u : 0u);
        if (c.present) {
            EXPECT_EQ(files[".xscreensaver"], c.before);
        }
        // A run that fails or has nothing to do must not leave a backup behind either.
        EXPECT_EQ(files.count(".xscreensaver.bak"), 0u);
    }
}

// A missing file is no error: it is created, and the old settings are reported as unset. Exit code
// 0 covers both a change and a file that already runs snowlark; those lines begin with out, while
// failures begin with err and exit with 1. The message names only what changed, so
// ListedElsewhereSelected reports the index alone, from 0 to 1, and says nothing of the mode or of
// a new entry.
INSTANTIATE_TEST_SUITE_P(
    Files, InstallXscreensaver,
    testing::Values(
        InstallCase{"None", false, "", false, false, false, 0, 0, true,
                    "out: snowlark: changed .xscreensaver: listed snowlark --root as program 0, mode: one (was unset), "
                    "selected: 0 (was unset) (a new file)"},
        InstallCase{"Written", true, writtenHead("random", "-1") + kWrittenTail, false, false, false, 0, 0, true,
                    "out: snowlark: changed .xscreensaver: listed snowlark --root as program 5, mode: one (was random), "
                    "selected: 5 (was -1); the old file is kept as .xscreensaver.bak"},
        InstallCase{"ListedElsewhereSelected", true, "mode: one\nselected: 0\nprograms: maze\\n snowlark\n", false,
                    false, false, 0, 0, true,
                    "out: snowlark: changed .xscreensaver: selected: 1 (was 0); the old file is kept as "
                    ".xscreensaver.bak"},
        InstallCase{"Selected", true, sel(0) + kHead + kEntry + "\n", false, false, false, 0, 0, false,
                    "out: snowlark: .xscreensaver already runs snowlark (program 0, mode one); nothing was changed"},
        InstallCase{"Unreadable", true, "mode: one\n", true, false, false, 0, 1, false,
                    "err: snowlark: cannot read ..."},
        InstallCase{"Bad", true, "garbage\n", false, false, false, 0, 1, false, "err: snowlark: .xscreensaver is not..."},
        InstallCase{"WriteFails", true, "mode: one\n", false, true, false, 0, 1, false, "err: snowlark: cannot write..."},
        // Another program writing the file: read again, or given up.
        InstallCase{"Changing", true, "mode: one\n", false, false, true, 0, 1, false,
                    "err: snowlark: .xscreensaver is being written by another program..."},
        InstallCase{"ChangedOnceMeanwhile", true, "mode: one\n", false, false, false, 1, 0, true,
                    "out: snowlark: changed..."},
        InstallCase{"ChangedEveryTime", true, "mode: one\n", false, false, false, 3, 1, false,
                    "err: snowlark: .xscreensaver is being written by another program..."}),
    [](const testing::TestParamInfo<InstallCase>& info) { return std::string(info.param.name); });

}  // namespace
