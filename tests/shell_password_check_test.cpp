#include "platform/password_components.h"
#include "platform/registry.h"
#include "platform/scripted/scripted_platform.h"
#include "shell/error_log.h"
#include "shell/password.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "support/process_state.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;
// The switch and the hash both live under this key, so a row that makes it unopenable takes both
// away at once.
const std::string kDesktopKey = "HKEY_CURRENT_USER\\Control Panel\\desktop";
const WindowHandle kSaverWindow = 0x777;
// The rows need only a hash that is not empty; the scripted answer decides whether the password
// counts as right.
const char kHash[] = "$y$j9T$F5Jx5fExrKuPp53xLKQ..1$X3DX6M94c7o.9agCG9G317fhZg9SqC.5i5rd.RhAtQ7";

// NoValue is not the same as Value with no bytes: a missing value is a logged read failure, an
// empty one reads as off without a log line.
enum Switch { NoValue, Value };
// NoFunction is a component that loads but lacks the function looked up in it, which gives a
// different log line from a component that cannot be loaded.
enum Component { NoComponent, NoFunction, Answers };

struct CheckCase {
    const char* name;
    int depthBefore;
    int keyOpens;
    Switch stored;
    uint32_t type;
    Bytes value;
    Component component;
    // The opposite sense to expected: 1 means the right password, for which checkPassword returns
    // 0.
    int answer;
    int expected;        // checkPassword's result
    const char* logLine;  // nullptr: nothing logged
    int messageBox;       // "パスワードを確認できません" / "設定値取得エラー"
    // Needed beside expected because 0 has two causes: switch_off closes without asking, while
    // right closes after one call.
    int verifyCalls;
    const char* hash = nullptr;  // the stored password hash; nullptr: none
};

class CheckPassword : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckPassword, FollowsTheFailureRules) {
    const CheckCase& c = GetParam();
    resetProcessState();
    gErrorLogNumber = 0;
    gPasswordCheckDepth = c.depthBefore;
    gShell.saverWindow = kSaverWindow;
    if (!c.keyOpens) scripted::shellScript.unopenableKeys.push_back(kDesktopKey);
    if (c.stored == Value)
        scripted::shellRecord.registry[kDesktopKey]["ScreenSaveUsePassword"] = scripted::RegistryValue{c.type, c.value};
    if (c.hash)
        scripted::shellRecord.registry[kDesktopKey]["ScreenSavePasswordHash"] =
            scripted::RegistryValue{REG_SZ, Bytes(c.hash, c.hash + strlen(c.hash))};
    if (c.component == NoFunction) scripted::shellScript.components["PASSWORD.CPL"] = {};
    if (c.component == Answers) scripted::shellScript.components["PASSWORD.CPL"] = {"VerifyScreenSavePwd"};
    scripted::shellScript.verifyAnswer = c.answer;

    EXPECT_EQ(checkPassword(kSaverWindow), c.expected);

    EXPECT_EQ(gPasswordCheckDepth, c.depthBefore);
    if (c.logLine) {
        const std::map<std::string, std::string> expected = {{"ERRORLOG/ELOG0000.LOG", std::string(c.logLine) + "\n"}};
        EXPECT_EQ(scripted::shellRecord.logFiles, expected);
    } else {
        EXPECT_TRUE(scripted::shellRecord.logFiles.empty());
    }
    if (c.messageBox) {
        ASSERT_EQ(scripted::record.messageBoxes.size(), 1u);
        EXPECT_EQ(scripted::record.messageBoxes[0].owner, 0u);
        EXPECT_EQ(scripted::record.messageBoxes[0].text, textOf(kEnglishTexts, TextCannotVerify));
        EXPECT_EQ(scripted::record.messageBoxes[0].caption, textOf(kEnglishTexts, TextCaptionSettingError));
        EXPECT_LT(scripted::eventIndex("LogFile"), scripted::eventIndex("MessageBox"));  // logged first
    } else {
        EXPECT_TRUE(scripted::record.messageBoxes.empty());
    }
    std::vector<std::string> calls(c.verifyCalls, "VerifyScreenSavePwd " + std::to_string(kSaverWindow));
    EXPECT_EQ(scripted::shellRecord.componentCalls, calls);
    EXPECT_EQ(scripted::shellRecord.liveKeys, 0);
    EXPECT_EQ(scripted::shellRecord.liveLibraries, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CheckPassword,
    testing::Values(
        // The store would fail and log if it were touched.
        CheckCase{"check_under_way", 1, 0, Value, REG_DWORD, {1, 0, 0, 0}, Answers, 1, 1, nullptr, 0, 0},
        CheckCase{"key_cannot_open", 0, 0, Value, REG_DWORD, {1, 0, 0, 0}, Answers, 1, 0, textOf(kEnglishTexts, TextLogRegCreateKeyFailed), 0, 0},
        CheckCase{"value_missing", 0, 1, NoValue, REG_DWORD, {}, Answers, 1, 0, textOf(kEnglishTexts, TextLogRegQueryValueFailed), 0, 0},
        CheckCase{"value_longer_than_4", 0, 1, Value, REG_BINARY, {1, 0, 0, 0, 0}, Answers, 1, 0,
                  textOf(kEnglishTexts, TextLogRegQueryValueFailed), 0, 0},
        CheckCase{"switch_off", 0, 1, Value, REG_DWORD, {0, 0, 0, 0}, Answers, 1, 0, nullptr, 0, 0},
        CheckCase{"component_missing", 0, 1, Value, REG_DWORD, {1, 0, 0, 0}, NoComponent, 1, 1,
                  textOf(kEnglishTexts, TextLogLoadLibraryFailed), 1, 0},
        CheckCase{"function_missing", 0, 1, Value, REG_DWORD, {1, 0, 0, 0}, NoFunction, 1, 1, textOf(kEnglishTexts, TextLogVerifyMissing), 1, 0},
        CheckCase{"wrong_or_cancelled", 0, 1, Value, REG_DWORD, {1, 0, 0, 0}, Answers, 0, 1, nullptr, 0, 1},
        CheckCase{"right", 0, 1, Value, REG_DWORD, {1, 0, 0, 0}, Answers, 1, 0, nullptr, 0, 1},
        // Any non-zero byte switches it on, also in a value shorter than 4 bytes.
        CheckCase{"high_byte_only", 0, 1, Value, REG_DWORD, {0, 0, 0, 0x80}, Answers, 0, 1, nullptr, 0, 1},
        CheckCase{"one_character_string", 0, 1, Value, REG_SZ, {'1'}, Answers, 0, 1, nullptr, 0, 1},
        CheckCase{"empty_value_is_off", 0, 1, Value, REG_SZ, {}, Answers, 0, 0, nullptr, 0, 0},
        // A switch that cannot be read while a hash is stored: the password is
        // asked for, and only the right one closes.
        CheckCase{"value_missing_hash_stored", 0, 1, NoValue, REG_DWORD, {}, Answers, 0, 1, textOf(kEnglishTexts, TextLogRegQueryValueFailed), 0,
                  1, kHash},
        CheckCase{"value_missing_hash_stored_right", 0, 1, NoValue, REG_DWORD, {}, Answers, 1, 0,
                  textOf(kEnglishTexts, TextLogRegQueryValueFailed), 0, 1, kHash},
        CheckCase{"value_longer_than_4_hash_stored", 0, 1, Value, REG_DWORD, {1, 0, 0, 0, 0}, Answers, 0, 1,
                  textOf(kEnglishTexts, TextLogRegQueryValueFailed), 0, 1, kHash},
        // A cleared password leaves an empty hash: nothing to ask for.
        CheckCase{"value_missing_hash_cleared", 0, 1, NoValue, REG_DWORD, {}, Answers, 1, 0, textOf(kEnglishTexts, TextLogRegQueryValueFailed), 0,
                  0, ""},
        // While a hash is stored only a 4-byte DWORD of zeros is off: a switch
        // cut short, of another type (a zero-filled file reads as type 0) or
        // empty asks for the password.
        CheckCase{"type_alone_hash_stored", 0, 1, Value, REG_DWORD, {}, Answers, 0, 1, nullptr, 0, 1, kHash},
        CheckCase{"short_zero_hash_stored", 0, 1, Value, REG_DWORD, {0}, Answers, 0, 1, nullptr, 0, 1, kHash},
        CheckCase{"zero_type_hash_stored", 0, 1, Value, REG_NONE, {0, 0, 0, 0}, Answers, 0, 1, nullptr, 0, 1, kHash},
        CheckCase{"binary_zeros_hash_stored", 0, 1, Value, REG_BINARY, {0, 0, 0, 0}, Answers, 1, 0, nullptr, 0, 1,
                  kHash},
        // A switch that reads as off is off, whatever else is stored.
        CheckCase{"switch_off_hash_stored", 0, 1, Value, REG_DWORD, {0, 0, 0, 0}, Answers, 1, 0, nullptr, 0, 0, kHash}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The saver with a password: close requests that arrive while the prompt is
// open are refused at once, and the right answer then ends the saver.
TEST(SaverWithPassword, CloseRequestsWhilePromptIsOpenAreRefused) {
    resetProcessState();
    gPasswordCheckDepth = 0;
    scripted::shellRecord.registry[kDesktopKey]["ScreenSaveUsePassword"] = scripted::RegistryValue{REG_DWORD, {1, 0, 0, 0}};
    scripted::shellScript.components["PASSWORD.CPL"] = {"VerifyScreenSavePwd"};
    scripted::shellScript.verifyAnswer = 1;
    int nestedResults = 0;
    // Runs inside the outer verify call, while the depth is still raised, so both nested closes
    // reach checkPassword in the middle of a check.
    scripted::shellScript.whileVerifying = [&]() {
        // The prompt dispatches the thread's messages: two more close requests.
        nestedResults += (int)saverWindowProc(gShell.saverWindow, WM_CLOSE, 0, 0);
        nestedResults += (int)saverWindowProc(gShell.saverWindow, WM_CLOSE, 0, 0);
    };
    scripted::script.timerTicks = 2;
    scripted::script.input.push_back(WindowMessage{0, WM_ACTIVATEAPP, 1, 0});
    scripted::script.input.push_back(WindowMessage{0, WM_KEYDOWN, 'A', 0});
    EXPECT_EQ(saverMain(1, "/s"), 0);  // ended by the granted close, not by the script running dry
    // Three close requests, one from the key and two nested, but a single prompt.
    ASSERT_EQ(scripted::shellRecord.componentCalls.size(), 1u);
    EXPECT_EQ(scripted::shellRecord.componentCalls[0], "VerifyScreenSavePwd " + std::to_string(gShell.saverWindow));
    EXPECT_EQ(nestedResults, 0);
    int refusedMoves = 0;
    // The comparison adds 1 for each event that starts with SetCursorPos. A total of 2 also shows
    // that the granted close did not move the pointer.
    for (const std::string& e : scripted::record.events) refusedMoves += e.rfind("SetCursorPos", 0) == 0;
    EXPECT_EQ(refusedMoves, 2);  // each nested request put the pointer back
    EXPECT_TRUE(scripted::hasEvent("DestroyWindow"));
    EXPECT_EQ(gPasswordCheckDepth, 0);
    // The callback refers to the local nestedResults, so it must not stay in the script once this
    // test is over.
    resetProcessState();
}

TEST(SaverWithPassword, UnverifiablePasswordKeepsTheSaverOpen) {
    resetProcessState();
    gPasswordCheckDepth = 0;
    scripted::shellRecord.registry[kDesktopKey]["ScreenSaveUsePassword"] = scripted::RegistryValue{REG_DWORD, {1, 0, 0, 0}};
    scripted::script.timerTicks = 2;
    scripted::script.input.push_back(WindowMessage{0, WM_ACTIVATEAPP, 1, 0});
    scripted::script.input.push_back(WindowMessage{0, WM_KEYDOWN, 'A', 0});
    scripted::script.input.push_back(WindowMessage{0, WM_LBUTTONDOWN, 0, 0});
    EXPECT_EQ(saverMain(1, "/s"), 0xDEAD);  // still running when the script ran dry
    ASSERT_EQ(scripted::record.messageBoxes.size(), 2u);  // every request says so again
    EXPECT_EQ(scripted::record.messageBoxes[1].text, textOf(kEnglishTexts, TextCannotVerify));
    EXPECT_FALSE(scripted::hasEvent("DestroyWindow"));
    resetProcessState();
}

struct ChangeCase {
    const char* name;
    const char* commandLine;
    int componentPresent;
    // Has no effect when componentPresent is 0, since nothing is then scripted for MPR.DLL.
    int functionPresent;
    std::vector<std::string> calls;
    int mprMissingBox;
};

class PasswordChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(PasswordChange, HandsTheChangeToTheComponent) {
    const ChangeCase& c = GetParam();
    resetProcessState();
    if (c.componentPresent)
        scripted::shellScript.components["MPR.DLL"] =
            c.functionPresent ? std::vector<std::string>{"PwdChangePasswordA"} : std::vector<std::string>{};
    EXPECT_EQ(saverMain(1, c.commandLine), 0);
    EXPECT_EQ(scripted::shellRecord.componentCalls, c.calls);
    EXPECT_EQ(scripted::shellRecord.liveLibraries, 0);
    if (c.mprMissingBox) {
        ASSERT_EQ(scripted::record.messageBoxes.size(), 1u);
        EXPECT_EQ(scripted::record.messageBoxes[0].owner, 0u);
        EXPECT_EQ(scripted::record.messageBoxes[0].text, textOf(kEnglishTexts, TextMprMissing));
        EXPECT_EQ(scripted::record.messageBoxes[0].caption, textOf(kEnglishTexts, TextCaptionSaver));
    } else {
        EXPECT_TRUE(scripted::record.messageBoxes.empty());
    }
    EXPECT_EQ(scripted::eventIndex("RegisterClass"), -1);  // no saver window in this mode
    EXPECT_TRUE(scripted::shellRecord.logFiles.empty());
}

// The host window is passed on in decimal: "/a" names none, so the foreground window 0x500 appears
// as 1280. A missing component brings up the box, while a missing function ends without box or
// call.
INSTANTIATE_TEST_SUITE_P(
    Modes, PasswordChange,
    testing::Values(ChangeCase{"with_host", "/a 1234", 1, 1, {"PwdChangePasswordA SCRSAVE 1234 0 0"}, 0},
                    ChangeCase{"foreground_host", "/a", 1, 1, {"PwdChangePasswordA SCRSAVE 1280 0 0"}, 0},
                    ChangeCase{"component_missing", "/a 1234", 0, 0, {}, 1},
                    ChangeCase{"function_missing", "-A 1234", 1, 0, {}, 0}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
