#include "platform/common/dialog_template.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/registry.h"
#include "platform/scripted/scripted_platform.h"
#include "shell/error_log.h"
#include "shell/saved_settings.h"
#include "shell/settings_dialog.h"
#include "shell/shell.h"
#include "shell/shell_state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using scripted::DialogAction;
using Bytes = std::vector<uint8_t>;

const std::string kKey = "HKEY_USERS\\.Default\\ScreenSaver\\Snowlark";
// The order matters: a list index is the background number that gets stored, so select(1) followed
// by OK writes 1 as the second setting.
const std::vector<std::string> kListTexts = {"\x89\x77\x82\x50", "\x89\x77\x82\x51",
                                             "\x8e\xa9\x93\xae\x90\xd8\x91\xd6"};  // 駅１ 駅２ 自動切替

const std::string kCannotStore = "\x90\xdd\x92\xe8\x82\xf0\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";  // 設定を保存できません
const std::string kStoreErrorCaption = "\x90\xdd\x92\xe8\x92\x6c\x95\xdb\x91\xb6\x83\x47\x83\x89\x81\x5b";  // 設定値保存エラー

const DialogAction kOk = {scripted::DialogCommand, IDOK, 0};
const DialogAction kCancel = {scripted::DialogCommand, IDCANCEL, 0};
const DialogAction kCloseBox = {scripted::DialogCloseBox, 0, 0};
// value is the state the box has after the click, not a toggle: 0 unchecks a box that opened
// checked.
DialogAction check(int control, int value) { return {scripted::DialogClickCheck, control, value}; }
DialogAction select(int index) { return {scripted::DialogSelect, kBackgroundCombo, index}; }

// before counts only when stored is non-zero, and after only when storedAfter is; the table fills
// the unused one with {}.
struct DialogCase {
    const char* name;
    int stored;  // 0: nothing stored before
    Bytes before;
    // What the dialog shows when it opens.
    int shownSelection, shownCharacters, shownMusic;
    // The last action has to be one that closes the dialog, since ShowsAndStores expects it to end
    // exactly once.
    std::vector<DialogAction> actions;
    int storedAfter;  // 0: the value is absent afterwards
    Bytes after;
};

int findEmbeddedResourceForTest(const uint8_t** data, uint32_t* size) {
    scripted::reset();
    return platFindResource(ResourceDialog, kSettingsDialogId, data, size);
}

// Runs "/c" through the entry point, as the control panel starts it.
int runConfigure(const DialogCase& c) {
    scripted::reset();
    scripted::script.userLanguage = LanguageJapanese;
    gShell = ShellState{};
    gSettings = kDefaultSettings;
    gErrorLogNumber = 0;
    if (c.stored) scripted::shellRecord.registry[kKey]["setupdata"] = scripted::RegistryValue{REG_BINARY, c.before};
    for (const DialogAction& a : c.actions) scripted::shellScript.dialogActions.push_back(a);
    return saverMain(1, "/c");
}

class SettingsDialog : public testing::TestWithParam<DialogCase> {};

// The system's settings open the dialog with their own window as its owner.
TEST(SettingsDialogOwner, IsTheWindowNamedAfterTheSwitch) {
    const struct {
        const char* commandLine;
        const char* event;
    } cases[] = {{"/c:1234", "DialogBox 101 owner 1234"}, {"/c 0x4d2", "DialogBox 101 owner 1234"},
                 {"/c", "DialogBox 101 owner 0"}, {"", "DialogBox 101 owner 0"}};
    for (const auto& c : cases) {
        scripted::reset();
        gShell = ShellState{};
        saverMain(1, c.commandLine);
        EXPECT_TRUE(scripted::hasEvent(c.event)) << c.commandLine;
    }
}

TEST_P(SettingsDialog, ShowsAndStores) {
    const DialogCase& c = GetParam();
    ASSERT_EQ(runConfigure(c), 0);
    const scripted::DialogState& dialog = scripted::shellRecord.dialog;
    EXPECT_TRUE(scripted::hasEvent("DialogBox 101 owner 0"));
    EXPECT_EQ(dialog.comboItems, kListTexts);
    EXPECT_EQ(dialog.ended, 1);
    // The result is 1 for OK, Cancel and the close box alike, so it cannot tell whether the
    // settings were stored; the registry bytes below do that.
    EXPECT_EQ(dialog.result, 1);
    EXPECT_EQ(dialog.badMessages, 0);
    // Indexing the map creates the key if it is absent, so from here on only the value's presence
    // says anything.
    auto& values = scripted::shellRecord.registry[kKey];
    if (c.storedAfter) {
        ASSERT_EQ(values.count("setupdata"), 1u);
        EXPECT_EQ(values["setupdata"].bytes, c.after);
        EXPECT_EQ(values["setupdata"].type, (uint32_t)REG_BINARY);
    } else {
        EXPECT_EQ(values.count("setupdata"), 0u);
    }
    EXPECT_TRUE(scripted::shellRecord.logFiles.empty());
    EXPECT_TRUE(scripted::record.messageBoxes.empty());
    EXPECT_EQ(scripted::shellRecord.liveKeys, 0);
}

TEST_P(SettingsDialog, OpensWithStoredState) {
    DialogCase c = GetParam();
    // The scripted actions are replaced by Cancel alone, so the state recorded at the end is still
    // the one the dialog opened with.
    c.actions = {kCancel};
    runConfigure(c);
    const scripted::DialogState& dialog = scripted::shellRecord.dialog;
    EXPECT_EQ(dialog.comboSelection, c.shownSelection);
    // The copy is needed because operator[] may insert and so cannot be used on the const record;
    // a box that was not set reads as 0.
    auto checks = dialog.checks;
    EXPECT_EQ(checks[kCharactersCheck], c.shownCharacters);
    EXPECT_EQ(checks[kMusicCheck], c.shownMusic);
}

// The dialog speaks the language the platform reports: its caption, every
// control that shows a text, and the list; Japanese as it always was.
TEST(SettingsDialogLanguage, TextsFollowTheUsersLanguage) {
    const uint8_t* data;
    uint32_t size;
    ASSERT_TRUE(findEmbeddedResourceForTest(&data, &size));
    DialogTemplate layout;
    ASSERT_TRUE(parseDialogTemplate(data, size, &layout));
    std::vector<std::string> templateTexts;
    for (int i = 0; i < layout.controlCount; ++i)
        templateTexts.push_back(layout.controls[i].kind == ControlIcon ? "" : layout.controls[i].text);
    const struct {
        Language language;
        std::string caption;
        std::vector<std::string> texts;
        std::vector<std::string> list;
    } cases[] = {
        {LanguageEnglish,
         "Snowlark settings",
         {"OK", "Cancel", "", "Background", "Show the characters", "Snowlark", "Version 1.01",
          "Christmas screen saver", "", "Changes take effect at the next start", "Free software", "Play music"},
         {"Station 1", "Station 2", "Alternate"}},
        // Japanese: the template's own caption and texts, as they always were.
        {LanguageJapanese, layout.caption, templateTexts, kListTexts},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        scripted::reset();
        gShell = ShellState{};
        scripted::script.userLanguage = c.language;
        scripted::shellScript.dialogActions = {kCancel};
        ASSERT_EQ(saverMain(1, "/c"), 0);
        const scripted::DialogState& dialog = scripted::shellRecord.dialog;
        EXPECT_EQ(dialog.language, c.language);  // the font follows the texts
        EXPECT_EQ(dialog.badMessages, 0);
        EXPECT_EQ(dialog.caption, c.caption);
        EXPECT_EQ(dialog.controlTexts, c.texts);
        EXPECT_EQ(dialog.comboItems, c.list);
    }
}

// The six bytes are three signed 16-bit numbers, low byte first: characters, background, music.
// {1, 0, 2, 0, 1, 0} is thus characters on, background 2 and music on. As a background, 0xFF, 0xFF
// is -1 and 0x00, 0x80 is -32768; both fall outside the list and open as selection 2. A value of
// seven bytes is not decoded in part but shows the defaults, and Cancel leaves it in place. The
// lambda makes the case name the test name, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsDialog,
    testing::Values(
        // First run: defaults shown, the key is made, nothing is stored.
        DialogCase{"first_run_cancel", 0, {}, 2, 1, 1, {kCancel}, 0, {}},
        DialogCase{"first_run_ok_defaults", 0, {}, 2, 1, 1, {kOk}, 1, {1, 0, 2, 0, 1, 0}},
        DialogCase{"ok_boxes_off_second_station",
                   0,
                   {},
                   2,
                   1,
                   1,
                   {check(kCharactersCheck, 0), check(kMusicCheck, 0), select(1), kOk},
                   1,
                   {0, 0, 1, 0, 0, 0}},
        DialogCase{"stored_value_shown_and_kept_by_ok", 1, {0, 0, 0, 0, 1, 0}, 0, 0, 1, {kOk}, 1, {0, 0, 0, 0, 1, 0}},
        // Any stored non-zero switch shows as checked and is written back as 1.
        DialogCase{"nonzero_switch_written_as_one", 1, {5, 0, 1, 0, 0xFF, 0xFF}, 1, 1, 1, {kOk}, 1, {1, 0, 1, 0, 1, 0}},
        DialogCase{"cancel_keeps_value",
                   1,
                   {0, 0, 0, 0, 0, 0},
                   0,
                   0,
                   0,
                   {check(kCharactersCheck, 1), select(2), kCancel},
                   1,
                   {0, 0, 0, 0, 0, 0}},
        DialogCase{"close_box_keeps_value",
                   1,
                   {0, 0, 0, 0, 0, 0},
                   0,
                   0,
                   0,
                   {check(kMusicCheck, 1), kCloseBox},
                   1,
                   {0, 0, 0, 0, 0, 0}},
        // A background the list does not offer shows as alternation, as the
        // scene runs it, and OK stores that instead of an empty selection.
        DialogCase{"background_above_list_shown_as_alternation",
                   1,
                   {1, 0, 3, 0, 1, 0},
                   2,
                   1,
                   1,
                   {kOk},
                   1,
                   {1, 0, 2, 0, 1, 0}},
        DialogCase{"negative_background_shown_as_alternation",
                   1,
                   {0, 0, 0xFF, 0xFF, 0, 0},
                   2,
                   0,
                   0,
                   {kOk},
                   1,
                   {0, 0, 2, 0, 0, 0}},
        DialogCase{"large_background_shown_as_alternation",
                   1,
                   {1, 0, 0x00, 0x80, 1, 0},
                   2,
                   1,
                   1,
                   {select(0), kOk},
                   1,
                   {1, 0, 0, 0, 1, 0}},
        DialogCase{"longer_value_shows_defaults", 1, {0, 0, 0, 0, 0, 0, 0}, 2, 1, 1, {kCancel}, 1, {0, 0, 0, 0, 0, 0, 0}},
        // Another command id (none in this dialog, but the procedure must not act on it).
        DialogCase{"unknown_command_ignored",
                   0,
                   {},
                   2,
                   1,
                   1,
                   {{scripted::DialogCommand, 1005, 0}, kCancel},
                   0,
                   {}}),
    [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

TEST(SettingsDialogStore, UnopenableKeyGivesEmptyDialogAndTwoLogLines) {
    scripted::reset();
    scripted::script.userLanguage = LanguageJapanese;
    gErrorLogNumber = 0;
    scripted::shellScript.unopenableKeys.push_back(kKey);
    scripted::shellScript.dialogActions = {kOk};
    ASSERT_EQ(saverMain(1, "/c"), 0);
    const scripted::DialogState& dialog = scripted::shellRecord.dialog;
    EXPECT_TRUE(dialog.comboItems.empty());
    EXPECT_TRUE(dialog.checks.empty());
    EXPECT_EQ(dialog.ended, 1);  // OK still closes it
    auto& logs = scripted::shellRecord.logFiles;
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs["ERRORLOG/ELOG0000.LOG"],
              "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a\x82\xa9\x82\xe7\x8f\xee\x95\xf1\x82\xf0\x8e\xe6\x93\xbe\x82\xc5"
              "\x82\xab\x82\xdc\x82\xb9\x82\xf1(GetRegData)\n");
    EXPECT_EQ(logs["ERRORLOG/ELOG0001.LOG"],
              "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a\x82\xd6\x93\x6f\x98\x5e\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"
              "(SetRegData)\n");
    EXPECT_EQ(scripted::shellRecord.registry.count(kKey), 0u);
    ASSERT_EQ(scripted::record.messageBoxes.size(), 1u);  // the lost change is not passed over in silence
    EXPECT_EQ(scripted::record.messageBoxes[0].text, kCannotStore);
}

// A store that fails after the key opened (a full disk, a read-only folder):
// the user is told, the line is logged and the old value stays.
TEST(SettingsDialogStore, FailedStoreIsShownAndLogged) {
    scripted::reset();
    scripted::script.userLanguage = LanguageJapanese;
    gErrorLogNumber = 0;
    const Bytes before = {0, 0, 1, 0, 0, 0};
    scripted::shellRecord.registry[kKey]["setupdata"] = scripted::RegistryValue{REG_BINARY, before};
    scripted::shellScript.failValueWrites = 1;
    scripted::shellScript.dialogActions = {check(kMusicCheck, 1), kOk};
    ASSERT_EQ(saverMain(1, "/c"), 0);
    EXPECT_EQ(scripted::shellRecord.dialog.ended, 1);
    EXPECT_EQ(scripted::shellRecord.registry[kKey]["setupdata"].bytes, before);
    ASSERT_EQ(scripted::record.messageBoxes.size(), 1u);
    EXPECT_EQ(scripted::record.messageBoxes[0].text, kCannotStore);
    EXPECT_EQ(scripted::record.messageBoxes[0].caption, kStoreErrorCaption);
    const std::map<std::string, std::string> logs = {
        {"ERRORLOG/ELOG0000.LOG",
         "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a\x82\xd6\x93\x6f\x98\x5e\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"
         "(SetRegData)\n"}};
    EXPECT_EQ(scripted::shellRecord.logFiles, logs);
}

// An empty command line must act as "/c" does; Cancel is scripted so that the dialog closes.
TEST(SettingsDialogStore, EmptyCommandLineOpensTheDialog) {
    scripted::reset();
    scripted::shellScript.dialogActions = {kCancel};
    EXPECT_EQ(saverMain(1, ""), 0);
    EXPECT_EQ(scripted::shellRecord.dialog.shown, 1);
    EXPECT_EQ(scripted::eventIndex("RegisterClass"), -1);  // no saver window in this mode
}

// Dialog 101 as the dialog manager lays it out: frame, then the controls in
// tab order with their positions and sizes in dialog units, wide enough for
// the English and the Japanese texts.
TEST(SettingsDialogTemplate, HoldsTheControlTable) {
    const uint8_t* data;
    uint32_t size;
    ASSERT_EQ(findEmbeddedResourceForTest(&data, &size), 1);
    DialogTemplate dialog;
    ASSERT_EQ(parseDialogTemplate(data, size, &dialog), 1);
    EXPECT_EQ(std::string(dialog.caption), "\x93\xae\x8d\xec\x82\xcc\x90\xdd\x92\xe8");  // 動作の設定
    EXPECT_EQ(std::string(dialog.fontFace), "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e");
    EXPECT_EQ(dialog.fontPoints, 9);
    EXPECT_EQ(std::vector<int>({dialog.x, dialog.y, dialog.width, dialog.height}), std::vector<int>({0, 0, 200, 159}));
    struct Row {
        int kind, id, x, y, width, height;
        const char* text;
    } rows[] = {
        {ControlDefPushButton, IDOK, 140, 113, 50, 14, "OK"},
        {ControlPushButton, IDCANCEL, 140, 133, 50, 14, "\xb7\xac\xdd\xbe\xd9"},  // ｷｬﾝｾﾙ
        {ControlComboBox, kBackgroundCombo, 64, 91, 64, 61, ""},
        {ControlLabel, -1, 13, 93, 48, 8, "\x94\x77\x8c\x69\x82\xcc\x91\x49\x91\xf0"},  // 背景の選択
        {ControlCheckBox, kCharactersCheck, 14, 115, 104, 10,
         "\x83\x4c\x83\x83\x83\x89\x83\x4e\x83\x5e\x81\x5b\x82\xcc\x97\x4c\x96\xb3"},  // キャラクターの有無
        {ControlLabel, -1, 47, 19, 68, 8, nullptr},  // the product title: ours
        {ControlLabel, -1, 140, 36, 54, 8, "\x82\x75\x82\x85\x82\x92\x31\x2e\x30\x31"},  // Ｖｅｒ1.01
        {ControlLabel, -1, 47, 36, 87, 8,
         "\x83\x4e\x83\x8a\x83\x58\x83\x7d\x83\x58\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x5a"
         "\x81\x5b\x83\x6f\x81\x5b"},  // クリスマススクリーンセーバー
        {ControlIcon, -1, 17, 22, 20, 21, "200"},
        {ControlLabel, -1, 20, 56, 170, 8, nullptr},  // notice lines: ours
        {ControlLabel, -1, 29, 73, 60, 8, nullptr},
        {ControlCheckBox, kMusicCheck, 14, 136, 70, 10, "BGM\x82\xcc\x97\x4c\x96\xb3"},  // BGMの有無
    };
    ASSERT_EQ(dialog.controlCount, (int)(sizeof rows / sizeof rows[0]));
    for (int i = 0; i < dialog.controlCount; ++i) {
        const DialogControl& c = dialog.controls[i];
        const Row& r = rows[i];
        EXPECT_EQ(std::vector<int>({c.kind, c.id, c.x, c.y, c.width, c.height}),
                  std::vector<int>({r.kind, r.id, r.x, r.y, r.width, r.height}))
            << "control " << i;
        if (r.text) EXPECT_EQ(std::string(c.text), r.text) << "control " << i;
        else EXPECT_GT(strlen(c.text), 0u) << "control " << i;
        EXPECT_EQ(c.centerVertically, i == 9 ? 1 : 0) << "control " << i;
    }
}

// Each text breaks one rule, named beside it, in an otherwise well-formed template, so a wrong
// acceptance points to that rule.
TEST(SettingsDialogTemplate, RejectsMalformedLines) {
    const char* bad[] = {
        "DEFPUSHBUTTON 1 131 113 50 14 \"OK\"\n",                                    // no frame
        "DIALOG 0 0 195 159 9 \"f\" \"c\"\nBUTTON 1 1 1 1 1 \"x\"\n",               // unknown kind
        "DIALOG 0 0 195 159 9 \"f\" \"c\"\nLTEXT -1 1 1 1 \"x\"\n",                 // a number missing
        "DIALOG 0 0 195 159 9 \"f\" \"c\"\nLTEXT -1 1 1 1 1 \"x\n",                  // unterminated text
        "DIALOG 0 0 195 159 9 \"f\" \"c\"\nLTEXT -1 1 1 1 1 \"x\" WS_BORDER\n",     // unknown style
        "DIALOG 0 0 195 99999 9 \"f\" \"c\"\n",                                       // out of range
    };
    for (const char* text : bad) {
        DialogTemplate dialog;
        EXPECT_EQ(parseDialogTemplate((const uint8_t*)text, (uint32_t)strlen(text), &dialog), 0) << text;
    }
}

// The procedure is called directly with a made-up window handle. Returning 0 tells the dialog
// manager that the message was not handled, so default processing goes on.
TEST(SettingsDialogStore, OtherMessagesAreNotHandled) {
    scripted::reset();
    EXPECT_EQ(settingsDialogProc(0x900, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(settingsDialogProc(0x900, WM_COMMAND, 0x1234, 0), 0);
    EXPECT_EQ(scripted::shellRecord.dialog.ended, 0);
}

}  // namespace
