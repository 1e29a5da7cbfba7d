// The settings store is the system registry itself.
#include "platform/win32/win32_api.h"

namespace {

// Opens, reads, writes and closes registry keys below two roots; another root gives nullptr, which
// makes platRegCreateKey fail. The key it hands out serves the query and set calls until
// platRegCloseKey. Success is 1, failure 0.
HKEY rootKey(RegKey root) {
    if (root == kRegUsers) return HKEY_USERS;
    if (root == kRegCurrentUser) return HKEY_CURRENT_USER;
    return nullptr;
}

}  // namespace

int platRegCreateKey(RegKey root, const char* subKey, RegKey* key) {
    HKEY base = rootKey(root);
    if (!base || !key) return 0;
    HKEY opened = nullptr;
    char emptyClass[] = "";
    LONG result = RegCreateKeyExA(base, subKey, 0, emptyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                  &opened, nullptr);
    // A key opened by this fallback answers queries, but setting a value through it returns 0.
    if (result == ERROR_ACCESS_DENIED) {
        // A user without rights over the key can still read what is stored.
        result = RegOpenKeyExA(base, subKey, 0, KEY_READ, &opened);
    }
    if (result != ERROR_SUCCESS) return 0;
    *key = (RegKey)opened;
    return 1;
}

int platRegQueryValue(RegKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* length) {
    if (!key || !length) return 0;
    DWORD valueType = 0;
    // Goes in as the buffer's size in bytes and comes out as the value's; on failure the caller's
    // length and type stay unchanged.
    DWORD size = *length;
    if (RegQueryValueExA((HKEY)key, name, nullptr, &valueType, data, &size) != ERROR_SUCCESS) return 0;
    if (type) *type = valueType;
    *length = size;
    return 1;
}

int platRegSetValue(RegKey key, const char* name, uint32_t type, const uint8_t* data, uint32_t length) {
    if (!key) return 0;
    return RegSetValueExA((HKEY)key, name, 0, type, data, length) == ERROR_SUCCESS;
}

void platRegCloseKey(RegKey key) {
    if (key) RegCloseKey((HKEY)key);
}
