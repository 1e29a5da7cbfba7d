// The registry as the settings store, and the error log files.
#include "platform/log_files.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kTestKey = "Software\\SnowlarkStoreTest";

// Deletes the test key before each test as well as after it, so values left by an aborted run
// cannot leak in. The results are ignored because the key is often absent.
class Win32Store : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey); }
    void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey); }
};

TEST_F(Win32Store, ValuesComeBackWithTheirTypeAndLength) {
    RegKey key = 0;
    ASSERT_EQ(platRegCreateKey(kRegCurrentUser, kTestKey, &key), 1);
    const uint8_t six[6] = {1, 0, 2, 0, 1, 0};
    ASSERT_EQ(platRegSetValue(key, "setupdata", REG_BINARY, six, 6), 1);
    uint8_t read[6] = {};
    // The length goes in as the buffer's capacity and comes back as the size of the stored value.
    uint32_t type = 0, length = 6;
    ASSERT_EQ(platRegQueryValue(key, "setupdata", &type, read, &length), 1);
    EXPECT_EQ(type, (uint32_t)REG_BINARY);
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(memcmp(read, six, 6), 0);
    platRegCloseKey(key);
}

TEST_F(Win32Store, MissingAndOverlongValuesFail) {
    RegKey key = 0;
    ASSERT_EQ(platRegCreateKey(kRegCurrentUser, kTestKey, &key), 1);
    uint8_t buffer[6];
    uint32_t length = 6;
    EXPECT_EQ(platRegQueryValue(key, "missing", nullptr, buffer, &length), 0);
    const uint8_t seven[7] = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_EQ(platRegSetValue(key, "long", REG_BINARY, seven, 7), 1);
    // Set again because the length is also an output, and the failed query above may have changed
    // it.
    length = 6;
    // Seven stored bytes do not fit in six, and the query must fail instead of handing back a
    // shortened value.
    EXPECT_EQ(platRegQueryValue(key, "long", nullptr, buffer, &length), 0);
    platRegCloseKey(key);
}

TEST_F(Win32Store, TheKeyIsMadeWhenMissingAndKeptBetweenOpenings) {
    HKEY probe = nullptr;
    // Proves that the key is absent first; otherwise the create call below might merely open an
    // existing one.
    ASSERT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, &probe), ERROR_SUCCESS);
    RegKey key = 0;
    ASSERT_EQ(platRegCreateKey(kRegCurrentUser, kTestKey, &key), 1);
    const uint8_t value[2] = {7, 0};
    ASSERT_EQ(platRegSetValue(key, "v", REG_BINARY, value, 2), 1);
    platRegCloseKey(key);
    RegKey again = 0;
    ASSERT_EQ(platRegCreateKey(kRegCurrentUser, kTestKey, &again), 1);
    uint8_t read[2] = {};
    uint32_t length = 2;
    EXPECT_EQ(platRegQueryValue(again, "v", nullptr, read, &length), 1);
    EXPECT_EQ(read[0], 7);
    platRegCloseKey(again);
}

TEST_F(Win32Store, UnknownRootsFail) {
    RegKey key = 0;
    // Neither 0 nor 3 is accepted as a root, so the call must fail and not fall back to some other
    // part of the registry.
    EXPECT_EQ(platRegCreateKey(0, kTestKey, &key), 0);
    EXPECT_EQ(platRegCreateKey(3, kTestKey, &key), 0);
}

// Gives "<missing>" for a file that cannot be opened, which keeps it apart from an empty one.
// Binary mode leaves line ends as they are, so a newline written as two bytes would show in the
// comparison.
std::string readAll(const char* path) {
    std::string text;
    FILE* f = fopen(path, "rb");
    if (!f) return "<missing>";
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    fclose(f);
    return text;
}

// The log calls take relative paths, so each test runs inside its own temporary directory, with
// the process id in its name to keep parallel runs apart.
class Win32LogFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        GetCurrentDirectoryA(MAX_PATH, saved);
        // GetTempPathA ends its result with a backslash, so the format adds none.
        snprintf(dir, sizeof dir, "%ssnowlark-log-%lu", temp, GetCurrentProcessId());
        CreateDirectoryA(dir, nullptr);
        SetCurrentDirectoryA(dir);
    }
    void TearDown() override {
        // The order matters: RemoveDirectoryA takes only empty directories, and the process must
        // leave the directory before it can be removed. Steps whose target was never made simply
        // fail.
        DeleteFileA("ERRORLOG\\ELOG0000.LOG");
        RemoveDirectoryA("ERRORLOG");
        SetCurrentDirectoryA(saved);
        RemoveDirectoryA(dir);
    }
    char saved[MAX_PATH];
    char dir[MAX_PATH];
};

TEST_F(Win32LogFiles, NothingIsWrittenWithoutTheFolder) {
    EXPECT_EQ(platLogCreate("ERRORLOG", "ELOG0000.LOG"), 0);
    // Creating a log must not make the folder either.
    EXPECT_EQ(GetFileAttributesA("ERRORLOG"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Win32LogFiles, AFileIsCreatedOrCutShort) {
    ASSERT_TRUE(CreateDirectoryA("ERRORLOG", nullptr));
    // The second text is shorter, 7 bytes after 23, so leftovers of the first would show if the
    // file were not cut.
    for (const char* text : {"a longer first message\n", "second\n"}) {
        intptr_t file = platLogCreate("ERRORLOG", "ELOG0000.LOG");
        ASSERT_NE(file, 0);
        platLogWrite(file, text, (uint32_t)strlen(text));
        platLogClose(file);
        EXPECT_EQ(readAll("ERRORLOG\\ELOG0000.LOG"), text);
    }
}

TEST_F(Win32LogFiles, AFolderInPlaceOfTheFileIsRefused) {
    ASSERT_TRUE(CreateDirectoryA("ERRORLOG", nullptr));
    ASSERT_TRUE(CreateDirectoryA("ERRORLOG\\ELOG0000.LOG", nullptr));
    EXPECT_EQ(platLogCreate("ERRORLOG", "ELOG0000.LOG"), 0);
    // TearDown deletes this name as a file, which fails on a directory and would leave ERRORLOG
    // behind.
    RemoveDirectoryA("ERRORLOG\\ELOG0000.LOG");
}

}  // namespace
