// The settings store in the browser's local storage: each value is one item
// named after its key and value, holding its type and bytes in hex. An item
// is replaced whole, so a reader sees the old value or the new one.
#include "platform/registry.h"

#include <cstdio>
#include <cstring>
#include <emscripten.h>

namespace {

// At most this many keys are open at once; platRegCreateKey returns 0 for one more.
constexpr int kKeys = 8;
constexpr size_t kPathLength = 256;

struct OpenKey {
    int inUse;
    char path[kPathLength];
};
// A key handle is its slot's index plus 1, so 0 is never a valid key.
OpenKey gKeys[kKeys] = {};

const char* rootName(RegKey root) {
    if (root == kRegUsers) return "HKEY_USERS";
    if (root == kRegCurrentUser) return "HKEY_CURRENT_USER";
    return nullptr;
}

// The item's name: "snowlark:<root>\<key>\<value>".
int itemName(RegKey key, const char* name, char* out, size_t capacity) {
    if (key == 0 || key > kKeys || !gKeys[key - 1].inUse) return 0;
    int n = snprintf(out, capacity, "snowlark:%s\\%s", gKeys[key - 1].path, name);
    // snprintf returns the length the whole name needs, so a name cut short is refused and cannot
    // land on another item.
    return n > 0 && (size_t)n < capacity;
}

}  // namespace

// Items are "<type> <hex bytes>"; the page script reads and writes them.
EM_JS(int, webStorageGet, (const char* name, char* out, int capacity), {
    let item = null;
    try { item = window.localStorage.getItem(UTF8ToString(name)); } catch (e) { return -1; }
    if (item === null) return -1;
    if (lengthBytesUTF8(item) + 1 > capacity) return -1;
    stringToUTF8(item, out, capacity);
    return 0;
});
EM_JS(int, webStorageSet, (const char* name, const char* value), {
    try { window.localStorage.setItem(UTF8ToString(name), UTF8ToString(value)); } catch (e) { return 0; }
    return 1;
});

// Only claims a slot and builds the path: nothing is written to storage, so opening a key that
// holds no values also succeeds.
int platRegCreateKey(RegKey root, const char* subKey, RegKey* key) {
    *key = 0;
    const char* rootText = rootName(root);
    if (!rootText) return 0;
    for (int i = 0; i < kKeys; ++i) {
        if (gKeys[i].inUse) continue;
        int n = snprintf(gKeys[i].path, kPathLength, "%s\\%s", rootText, subKey);
        if (n <= 0 || (size_t)n >= kPathLength) return 0;
        gKeys[i].inUse = 1;
        *key = (RegKey)(i + 1);
        return 1;
    }
    return 0;
}

int platRegQueryValue(RegKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* length) {
    char item[kPathLength + 64];
    static char text[2 * 1024 + 16];
    if (!itemName(key, name, item, sizeof item) || webStorageGet(item, text, (int)sizeof text) != 0) return 0;
    unsigned storedType = 0;
    int used = 0;
    // %n is not counted in the result, so 1 means the type was read. For "3 0A01" used is 2,
    // leaving four digits, a value of 2 bytes.
    if (sscanf(text, "%u %n", &storedType, &used) != 1) return 0;
    const char* hex = text + used;
    size_t digits = strlen(hex);
    if (digits % 2 != 0 || digits / 2 > *length) return 0;
    for (size_t i = 0; i < digits / 2; ++i) {
        unsigned byte;
        // A pair that is not hex fails the call after earlier bytes have reached data, so data
        // counts only when 1 is returned.
        if (sscanf(hex + 2 * i, "%2x", &byte) != 1) return 0;
        data[i] = (uint8_t)byte;
    }
    if (type) *type = storedType;
    *length = (uint32_t)(digits / 2);
    return 1;
}

int platRegSetValue(RegKey key, const char* name, uint32_t type, const uint8_t* data, uint32_t length) {
    char item[kPathLength + 64];
    static char text[2 * 1024 + 16];
    // 1024 bytes make 2048 digits; with a type of up to 10 digits, the space and the closing zero
    // that is 2060, within the 2064 of text.
    if (!itemName(key, name, item, sizeof item) || length > 1024) return 0;
    int n = snprintf(text, sizeof text, "%u ", (unsigned)type);
    for (uint32_t i = 0; i < length; ++i) n += snprintf(text + n, sizeof text - (size_t)n, "%02X", data[i]);
    return webStorageSet(item, text);
}

void platRegCloseKey(RegKey key) {
    // The slot, and with it the handle number, can go to a later platRegCreateKey, so a closed key
    // must not be used again.
    if (key >= 1 && key <= kKeys) gKeys[key - 1].inUse = 0;
}
