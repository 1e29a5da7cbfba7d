// The screen saver password as the password components keep it: a salted
// yescrypt hash in the desktop settings of the store, never the password.
#pragma once

enum PasswordChangeResult : int {
    PasswordChanged = 0,
    PasswordWrongOld = 1,    // a password is set and the old one given is not it
    PasswordStoreFailed = 2,  // the store or the hash could not be used
    PasswordTooLong = 3,      // the new password is longer than the hashing takes
};

// The longest password the hashing takes, in bytes (of UTF-8 text).
inline constexpr unsigned kMaxPasswordBytes = 511;

// 1 when a password is set.
int screenSaverPasswordSet();
// 1 when `password` is the one set; 0 otherwise, and when none is set.
int verifyScreenSaverPassword(const char* password);
// Replaces the password (the old one is checked when one is set); an empty
// new password clears it. Keeps the switch "ScreenSaveUsePassword" in step:
// 1 while a password is set, 0 once it is cleared.
int changeScreenSaverPasswordHash(const char* oldPassword, const char* newPassword);
