/*
 * Checks that writeErrorLog formats a message and puts it in a file of its own under ERRORLOG,
 * named from gErrorLogNumber. The number moves on only when a file was really opened, so failed
 * writes leave no gaps. The scripted platform keeps the files in a map from path to content, and
 * the last test reaches the log through saverMain.
 */
#include "platform/scripted/scripted_music.h"
#include "platform/scripted/scripted_platform.h"
#include "shell/error_log.h"
#include "shell/shell.h"
#include "support/process_state.h"

#include <gtest/gtest.h>

namespace {

const char kRegQuery[] = "RegQueryValue False(checkPassword)";
const char kGetRegData[] =
    "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a\x82\xa9\x82\xe7\x8f\xee\x95\xf1\x82\xf0\x8e\xe6\x93\xbe\x82\xc5\x82\xab"
    "\x82\xdc\x82\xb9\x82\xf1(GetRegData)";  // レジストリから情報を取得できません(GetRegData)

// The number is a global outside the scripted platform, so it needs its own reset; otherwise file
// names would depend on the tests run before.
void resetLog() {
    scripted::reset();
    gErrorLogNumber = 0;
}

TEST(ErrorLog, NoFolderWritesNothing) {
    resetLog();
    // A missing folder is not created: the message is dropped and the number stays.
    scripted::shellScript.logFolderExists = 0;
    writeErrorLog(kRegQuery);
    EXPECT_TRUE(scripted::shellRecord.logFiles.empty());
    EXPECT_EQ(gErrorLogNumber, 0);
}

TEST(ErrorLog, EachMessageGetsItsOwnNumberedFile) {
    resetLog();
    writeErrorLog(kGetRegData);
    writeErrorLog(kRegQuery);
    // Comparing the whole map also proves that no extra file was written.
    const std::map<std::string, std::string> expected = {
        {"ERRORLOG/ELOG0000.LOG", std::string(kGetRegData) + "\n"},
        {"ERRORLOG/ELOG0001.LOG", std::string(kRegQuery) + "\n"},
    };
    EXPECT_EQ(scripted::shellRecord.logFiles, expected);
    EXPECT_EQ(gErrorLogNumber, 2);
    EXPECT_EQ(scripted::shellRecord.liveLogFiles, 0);
}

TEST(ErrorLog, FailedOpenKeepsTheNumber) {
    resetLog();
    scripted::shellScript.logFolderExists = 0;
    writeErrorLog("first");
    scripted::shellScript.logFolderExists = 1;
    // Here the folder exists but the file itself cannot be opened, the second way to fail. Both
    // lost messages leave the number at 0, so "third" gets ELOG0000.
    scripted::shellScript.blockedLogNames = {"ELOG0000.LOG"};  // e.g. a link planted there
    writeErrorLog("second");
    EXPECT_EQ(gErrorLogNumber, 0);
    scripted::shellScript.blockedLogNames.clear();
    writeErrorLog("third");
    const std::map<std::string, std::string> expected = {{"ERRORLOG/ELOG0000.LOG", "third\n"}};
    EXPECT_EQ(scripted::shellRecord.logFiles, expected);
}

TEST(ErrorLog, CutsAt255Bytes) {
    resetLog();
    std::string longText;
    for (int i = 0; i < 300; ++i) longText += (char)('a' + i % 26);
    writeErrorLog("%s", longText.c_str());
    // The limit covers the message without its newline, so a full file holds 256 bytes. The
    // 300-byte text is cut to 255, and a text of exactly 255 passes whole.
    std::string exact255 = longText.substr(0, 255);
    writeErrorLog("%s", exact255.c_str());
    EXPECT_EQ(scripted::shellRecord.logFiles["ERRORLOG/ELOG0000.LOG"], exact255 + "\n");
    EXPECT_EQ(scripted::shellRecord.logFiles["ERRORLOG/ELOG0001.LOG"], exact255 + "\n");
}

TEST(ErrorLog, FormatsArguments) {
    resetLog();
    writeErrorLog("code %d in %s", 42, "GetRegData");
    EXPECT_EQ(scripted::shellRecord.logFiles["ERRORLOG/ELOG0000.LOG"], "code 42 in GetRegData\n");
}

TEST(ErrorLog, NumberGrowsToFiveDigits) {
    resetLog();
    // Four digits are a minimum width, not a limit: 9999 is followed by 10000 and does not wrap or
    // get cut.
    gErrorLogNumber = 9999;
    writeErrorLog("a");
    writeErrorLog("b");
    const std::map<std::string, std::string> expected = {{"ERRORLOG/ELOG9999.LOG", "a\n"},
                                                         {"ERRORLOG/ELOG10000.LOG", "b\n"}};
    EXPECT_EQ(scripted::shellRecord.logFiles, expected);
}

// A scene whose MIDI device cannot be opened runs silent, and the log says
// why; with a device, nothing is logged.
TEST(ErrorLog, AMusicDeviceThatCannotBeOpenedIsLogged) {
    for (int failOpen : {1, 0}) {
        resetProcessState();
        gErrorLogNumber = 0;
        scripted::midiScript.failOpen = failOpen;
        // The -root switch takes window 0x600 from the scripted environment, and the saver needs
        // its size to draw there.
        scripted::script.windowSizes[0x600] = {800, 600};
        scripted::script.timerTicks = 2;
        scripted::script.input.push_back(WindowMessage{0, WM_CLOSE, 0, 0});
        EXPECT_EQ(saverMain(1, "-root"), 0);
        // Both passes draw their two frames, so a missing device costs only the music.
        EXPECT_EQ(gSaverScene.frameCounter, 2);
        std::map<std::string, std::string> expected;
        if (failOpen) expected["ERRORLOG/ELOG0000.LOG"] = "midiOutOpen False(1)\n";
        EXPECT_EQ(scripted::shellRecord.logFiles, expected);
    }
    // These tests have no fixture to clean up, so the scripted input and the saver's globals are
    // cleared here.
    resetProcessState();
}

}  // namespace
