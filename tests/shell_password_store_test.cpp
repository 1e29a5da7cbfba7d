/*
 * Drives the screen saver password functions against the scripted registry and checks their return
 * codes together with the bytes they leave behind. The registry and the script of failures are
 * shared global state, so a test resets them before it sets up its own case. switchBytes() and
 * storedHash() read the two stored values directly, which lets a test tell a change that was
 * really refused from one that merely reported failure.
 */
#include "platform/desktop/components/password_store.h"
#include "platform/registry.h"
#include "platform/scripted/scripted_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kDesktopKey = "HKEY_CURRENT_USER\\Control Panel\\desktop";

// A missing value gives an empty vector, not four zero bytes, so the tests can tell a switch that
// was turned off from one that was not stored.
std::vector<uint8_t> switchBytes() {
    auto& values = scripted::shellRecord.registry[kDesktopKey];
    auto it = values.find("ScreenSaveUsePassword");
    return it == values.end() ? std::vector<uint8_t>{} : it->second.bytes;
}

// A missing value and an empty one both give "", so a check for "" after clearing accepts either
// form.
std::string storedHash() {
    auto& values = scripted::shellRecord.registry[kDesktopKey];
    auto it = values.find("ScreenSavePasswordHash");
    return it == values.end() ? std::string() : std::string(it->second.bytes.begin(), it->second.bytes.end());
}

// Every byte the store holds, values and names, as one string.
std::string everythingStored() {
    std::string all;
    for (const auto& key : scripted::shellRecord.registry) {
        all += key.first;
        // The pieces are joined without separators, so a match could span two of them; that can
        // make an absence check fail needlessly but cannot hide a hit.
        for (const auto& value : key.second) all += value.first + std::string(value.second.bytes.begin(), value.second.bytes.end());
    }
    return all;
}

TEST(PasswordStore, SetVerifyAndClear) {
    scripted::reset();
    EXPECT_EQ(screenSaverPasswordSet(), 0);
    EXPECT_EQ(verifyScreenSaverPassword(""), 0);  // nothing set: nothing verifies

    ASSERT_EQ(changeScreenSaverPasswordHash("", "yuki-2024"), PasswordChanged);
    EXPECT_EQ(screenSaverPasswordSet(), 1);
    // The DWORD 1 is held low byte first, hence 1, 0, 0, 0.
    EXPECT_EQ(switchBytes(), (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(scripted::shellRecord.registry[kDesktopKey]["ScreenSaveUsePassword"].type, (uint32_t)REG_DWORD);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(storedHash().rfind("$y$", 0), 0u) << storedHash();  // yescrypt
    // Searching for a fragment also catches a password stored in part.
    EXPECT_EQ(everythingStored().find("yuki"), std::string::npos);

    const struct {
        const char* attempt;
        int verified;
    } attempts[] = {{"yuki-2024", 1}, {"Yuki-2024", 0}, {"yuki-202", 0}, {"yuki-20245", 0}, {"", 0}};
    for (const auto& a : attempts) EXPECT_EQ(verifyScreenSaverPassword(a.attempt), a.verified) << a.attempt;

    ASSERT_EQ(changeScreenSaverPasswordHash("yuki-2024", ""), PasswordChanged);
    EXPECT_EQ(screenSaverPasswordSet(), 0);
    EXPECT_EQ(switchBytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(storedHash(), "");
    EXPECT_EQ(verifyScreenSaverPassword("yuki-2024"), 0);
    EXPECT_EQ(scripted::shellRecord.liveKeys, 0);
}

TEST(PasswordStore, ChangeNeedsTheOldPassword) {
    scripted::reset();
    ASSERT_EQ(changeScreenSaverPasswordHash("", "first"), PasswordChanged);
    std::string firstHash = storedHash();

    EXPECT_EQ(changeScreenSaverPasswordHash("wrong", "second"), PasswordWrongOld);
    EXPECT_EQ(changeScreenSaverPasswordHash("wrong", ""), PasswordWrongOld);  // clearing needs it too
    // A refused change must leave both values as they were; a rewrite of the same password would
    // show here too, because its new salt changes the hash.
    EXPECT_EQ(storedHash(), firstHash);
    EXPECT_EQ(switchBytes(), (std::vector<uint8_t>{1, 0, 0, 0}));

    ASSERT_EQ(changeScreenSaverPasswordHash("first", "second"), PasswordChanged);
    EXPECT_EQ(verifyScreenSaverPassword("second"), 1);
    EXPECT_EQ(verifyScreenSaverPassword("first"), 0);
}

TEST(PasswordStore, HashesAreSalted) {
    scripted::reset();
    ASSERT_EQ(changeScreenSaverPasswordHash("", "same"), PasswordChanged);
    std::string first = storedHash();
    ASSERT_EQ(changeScreenSaverPasswordHash("same", "same"), PasswordChanged);
    EXPECT_NE(storedHash(), first);
    EXPECT_EQ(verifyScreenSaverPassword("same"), 1);
}

TEST(PasswordStore, StoreFailures) {
    scripted::reset();
    scripted::shellScript.unopenableKeys.push_back(kDesktopKey);
    EXPECT_EQ(changeScreenSaverPasswordHash("", "x"), PasswordStoreFailed);
    EXPECT_EQ(verifyScreenSaverPassword("x"), 0);

    scripted::reset();
    // Here the key opens but the value write fails, so the switch must not end up on without a
    // hash to check against.
    scripted::shellScript.failValueWrites = 1;
    EXPECT_EQ(changeScreenSaverPasswordHash("", "x"), PasswordStoreFailed);
    EXPECT_EQ(screenSaverPasswordSet(), 0);
}

// The hashing takes at most 511 bytes: a longer new password is refused as
// too long, not as a store failure, and the stored password stays.
TEST(PasswordStore, LengthLimit) {
    struct Case {
        size_t bytes;
        int result;
    };
    const Case cases[] = {{1, PasswordChanged}, {511, PasswordChanged}, {512, PasswordTooLong}, {513, PasswordTooLong},
                          {4096, PasswordTooLong}};
    for (const Case& c : cases) {
        scripted::reset();
        // A password is set first so that a refused change has something to keep: at 512 bytes
        // "before" still verifies, at 511 it no longer does.
        ASSERT_EQ(changeScreenSaverPasswordHash("", "before"), PasswordChanged);
        std::string password(c.bytes, 'k');
        EXPECT_EQ(changeScreenSaverPasswordHash("before", password.c_str()), c.result) << c.bytes;
        EXPECT_EQ(verifyScreenSaverPassword(password.c_str()), c.result == PasswordChanged ? 1 : 0) << c.bytes;
        EXPECT_EQ(verifyScreenSaverPassword("before"), c.result == PasswordChanged ? 0 : 1) << c.bytes;
    }
    // Japanese text counts by its UTF-8 bytes: 170 characters fit, 171 do not.
    std::string fits, tooLong;
    // Each of these characters takes three bytes: 170 make 510, within 511, and 171 make 513.
    for (int i = 0; i < 170; ++i) fits += "雪";
    tooLong = fits + "雪";
    scripted::reset();
    EXPECT_EQ(changeScreenSaverPasswordHash("", fits.c_str()), PasswordChanged);
    EXPECT_EQ(changeScreenSaverPasswordHash(fits.c_str(), tooLong.c_str()), PasswordTooLong);
}

// A hash value that is not a hash (edited by hand, cut short) never verifies.
TEST(PasswordStore, DamagedHashNeverVerifies) {
    // The length 11 is given because the text holds a NUL; without it the string would stop after
    // seven characters.
    const std::vector<std::string> damaged = {"*", "$y$", "plain", std::string("$y$j9T$\0abc", 11)};
    for (const std::string& value : damaged) {
        scripted::reset();
        scripted::shellRecord.registry[kDesktopKey]["ScreenSavePasswordHash"] =
            scripted::RegistryValue{REG_SZ, std::vector<uint8_t>(value.begin(), value.end())};
        EXPECT_EQ(verifyScreenSaverPassword(""), 0) << value;
        EXPECT_EQ(verifyScreenSaverPassword("plain"), 0) << value;
        EXPECT_EQ(verifyScreenSaverPassword(value.c_str()), 0) << value;
    }
}

}  // namespace
