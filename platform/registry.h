// The per-user settings store: keys holding named values of a type and some
// bytes, in the shape of the classic registry calls the shell relies on.
#pragma once
#include <cstdint>

using RegKey = uintptr_t;  // 0 = none

// The two roots the saver uses.
inline constexpr RegKey kRegUsers = 1;        // every user's settings
inline constexpr RegKey kRegCurrentUser = 2;  // the desktop settings of this user

enum : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_BINARY = 3,
    REG_DWORD = 4,
};

// Opens `subKey` (parts separated by '\') below `root`, creating it when
// missing. 1 ok, 0 failed.
int platRegCreateKey(RegKey root, const char* subKey, RegKey* key);
// Reads the value into data, at most *length bytes. Fails (0) when the value is
// missing, unreadable or longer than *length; otherwise stores its type (when
// `type` is not null) and its real length, and returns 1.
int platRegQueryValue(RegKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* length);
// Stores the value whole: a reader sees the old bytes or the new ones, never a
// mixture. 1 ok, 0 failed.
int platRegSetValue(RegKey key, const char* name, uint32_t type, const uint8_t* data, uint32_t length);
void platRegCloseKey(RegKey key);
