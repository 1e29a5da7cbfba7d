/*
 * Checks how the saver's settings travel between SaverSettings and one binary registry value, with
 * the scripted platform standing in for the registry. A test prepares the registry record or makes
 * an access fail, calls GetRegData, SetRegData or saverMain, and then looks at the result, the
 * stored bytes and the log files. All of this state is global, so each test resets it first, and
 * the saver-start tests reset it again at the end. The language of the expected log text depends
 * on the route: Japanese for direct calls, English after saverMain.
 */
#include "platform/registry.h"
#include "platform/scripted/scripted_platform.h"
#include "shell/error_log.h"
#include "shell/settings_store.h"
#include "shell/shell.h"
#include "support/process_state.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

namespace {

// This has to match the key the store opens, because the tests use it both to plant values and to
// name the key that refuses to open.
const std::string kKey = "HKEY_USERS\\.Default\\ScreenSaver\\Snowlark";

// The store's parts called alone log in Japanese, byte for byte as they
// always did; a saver start chooses the scripted platform's language.
void resetAll() {
    scripted::reset();
    // The number goes into the log's file name, so starting from zero makes the first log
    // ERRORLOG/ELOG0000.LOG, the name the tests look up.
    gErrorLogNumber = 0;
    gShell.texts = &kJapaneseTexts;
}

// One state of the registry and the settings a read must give for it. With present 0 the type and
// bytes are not used.
struct StoredCase {
    const char* name;
    int present;
    uint32_t type;
    std::vector<uint8_t> bytes;
    SaverSettings expected;
};

class GetRegDataReads : public testing::TestWithParam<StoredCase> {};

TEST_P(GetRegDataReads, StoredValueOrDefaults) {
    resetAll();
    const StoredCase& c = GetParam();
    // With present 0 the key is absent as well, so the count of one below can only come from the
    // read creating it.
    if (c.present) scripted::shellRecord.registry[kKey]["setupdata"] = scripted::RegistryValue{c.type, c.bytes};
    // No expected result contains a 7, so a field that the read leaves untouched fails its
    // comparison.
    SaverSettings settings = {7, 7, 7};
    ASSERT_EQ(GetRegData(&settings, "setupdata"), 1);
    EXPECT_EQ(settings.showCharacters, c.expected.showCharacters);
    EXPECT_EQ(settings.backgroundChoice, c.expected.backgroundChoice);
    EXPECT_EQ(settings.playMusic, c.expected.playMusic);
    EXPECT_EQ(scripted::shellRecord.registry.count(kKey), 1u);  // the key exists afterwards
    EXPECT_EQ(scripted::shellRecord.liveKeys, 0);
    EXPECT_TRUE(scripted::shellRecord.logFiles.empty());  // defaults are not an error
}

// A value counts only when it is REG_BINARY and exactly six bytes long: three signed 16-bit
// numbers, low byte first. So 34 12 FF FF 05 00 reads as 0x1234, -1 and 5. Seven, four or zero
// bytes, or six bytes of type REG_SZ, give the defaults 1, 2, 1.
INSTANTIATE_TEST_SUITE_P(
    Values, GetRegDataReads,
    testing::Values(StoredCase{"missing", 0, REG_BINARY, {}, {1, 2, 1}},
                    StoredCase{"six_bytes", 1, REG_BINARY, {0, 0, 1, 0, 0, 0}, {0, 1, 0}},
                    StoredCase{"little_endian_signed", 1, REG_BINARY, {0x34, 0x12, 0xFF, 0xFF, 5, 0}, {0x1234, -1, 5}},
                    StoredCase{"longer", 1, REG_BINARY, {0, 0, 0, 0, 0, 0, 0}, {1, 2, 1}},
                    StoredCase{"shorter", 1, REG_BINARY, {0, 0, 0, 0}, {1, 2, 1}},
                    StoredCase{"empty", 1, REG_BINARY, {}, {1, 2, 1}},
                    StoredCase{"other_type", 1, REG_SZ, {'0', 0, '1', 0, '0', 0}, {1, 2, 1}}),
    [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST(GetRegData, UnopenableKeyLogsAndLeavesSettings) {
    resetAll();
    scripted::shellScript.unopenableKeys.push_back(kKey);
    // Each field differs from its default (1, 2, 1), so the checks also show that a failed open
    // does not fill in defaults.
    SaverSettings settings = {0, 1, 0};
    EXPECT_EQ(GetRegData(&settings, "setupdata"), 0);
    EXPECT_EQ(settings.showCharacters, 0);
    EXPECT_EQ(settings.backgroundChoice, 1);
    EXPECT_EQ(settings.playMusic, 0);
    ASSERT_EQ(scripted::shellRecord.logFiles.size(), 1u);
    EXPECT_EQ(scripted::shellRecord.logFiles["ERRORLOG/ELOG0000.LOG"],
              "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a\x82\xa9\x82\xe7\x8f\xee\x95\xf1\x82\xf0\x8e\xe6\x93\xbe\x82\xc5"
              "\x82\xab\x82\xdc\x82\xb9\x82\xf1(GetRegData)\n");
}

TEST(SetRegData, StoresSixLittleEndianBytes) {
    resetAll();
    // -2 is 0xFFFE in 16 bits and is stored as FE FF; 0x0102 is stored as 02 01, so swapped bytes
    // would show.
    SaverSettings settings = {1, -2, 0x0102};
    EXPECT_EQ(SetRegData(&settings, "setupdata"), 1);
    const scripted::RegistryValue& value = scripted::shellRecord.registry[kKey]["setupdata"];
    EXPECT_EQ(value.type, (uint32_t)REG_BINARY);
    EXPECT_EQ(value.bytes, (std::vector<uint8_t>{0x01, 0x00, 0xFE, 0xFF, 0x02, 0x01}));
    EXPECT_EQ(scripted::shellRecord.liveKeys, 0);
}

TEST(SetRegData, UnopenableKeyLogsAndStoresNothing) {
    resetAll();
    scripted::shellScript.unopenableKeys.push_back(kKey);
    SaverSettings settings = {1, 2, 1};
    EXPECT_EQ(SetRegData(&settings, "setupdata"), 0);
    // Counting is needed here, since indexing the map would create the key it looks for.
    EXPECT_EQ(scripted::shellRecord.registry.count(kKey), 0u);
    ASSERT_EQ(scripted::shellRecord.logFiles.size(), 1u);
    EXPECT_EQ(scripted::shellRecord.logFiles["ERRORLOG/ELOG0000.LOG"],
              "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a\x82\xd6\x93\x6f\x98\x5e\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"
              "(SetRegData)\n");
}

TEST(SetRegData, FailedStoreIsReportedAndLogged) {
    resetAll();
    // The key opens this time and only the write fails; the result and the log text are the same
    // as for a refused key.
    scripted::shellScript.failValueWrites = 1;
    SaverSettings settings = {1, 2, 1};
    EXPECT_EQ(SetRegData(&settings, "setupdata"), 0);
    EXPECT_EQ(scripted::shellRecord.registry[kKey].count("setupdata"), 0u);
    ASSERT_EQ(scripted::shellRecord.logFiles.size(), 1u);
    EXPECT_EQ(scripted::shellRecord.logFiles["ERRORLOG/ELOG0000.LOG"],
              "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a\x82\xd6\x93\x6f\x98\x5e\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"
              "(SetRegData)\n");
}

// The saver reads the stored settings at set-up; a store that cannot be
// opened stops it with the window failure message only.
TEST(SaverStart, ReadsStoredSettings) {
    resetProcessState();
    gErrorLogNumber = 0;
    // These bytes read as 0, 1, 0, which differ from the defaults in every field, so a start that
    // ignored the store would fail.
    scripted::shellRecord.registry[kKey]["setupdata"] = scripted::RegistryValue{REG_BINARY, {0, 0, 1, 0, 0, 0}};
    saverMain(1, "/s");
    EXPECT_EQ(gSettings.showCharacters, 0);
    EXPECT_EQ(gSettings.backgroundChoice, 1);
    EXPECT_EQ(gSettings.playMusic, 0);
    // ... and hands them to the scene.
    EXPECT_EQ(gSaverScene.settings.showCharacters, 0);
    EXPECT_EQ(gSaverScene.settings.backgroundChoice, 1);
    EXPECT_EQ(gSaverScene.settings.playMusic, 0);
    EXPECT_EQ(gSaverScene.sequencer, nullptr);
    EXPECT_EQ(gSaverScene.background.currentBackground, 1);
    EXPECT_TRUE(scripted::hasEvent("SetTimer 50"));
    resetProcessState();
}

TEST(SaverStart, UnopenableStoreStopsSetUp) {
    resetProcessState();
    gErrorLogNumber = 0;
    scripted::shellScript.unopenableKeys.push_back(kKey);
    // The result is 0 although set-up failed, so the failure shows only in the message box, the
    // log and the missing events.
    EXPECT_EQ(saverMain(1, "/s"), 0);
    ASSERT_EQ(scripted::record.messageBoxes.size(), 1u);
    // The message names the refused store, not the window.
    EXPECT_EQ(scripted::record.messageBoxes[0].text, textOf(kEnglishTexts, TextStoreRefused));
    EXPECT_EQ(scripted::record.messageBoxes[0].caption, textOf(kEnglishTexts, TextCaptionInitError));
    EXPECT_EQ(scripted::shellRecord.logFiles["ERRORLOG/ELOG0000.LOG"], std::string(textOf(kEnglishTexts, TextLogGetRegDataFailed)) + "\n");
    EXPECT_FALSE(scripted::hasEvent("ShowCursor 0"));  // nothing else of set-up ran
    resetProcessState();
}

}  // namespace
