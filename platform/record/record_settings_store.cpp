// The recorder hands its settings to the scene itself: its settings store is
// empty and keeps nothing, so the user's stored settings are neither read nor
// written.
#include "platform/registry.h"

int platRegCreateKey(RegKey root, const char* subKey, RegKey* key) {
    (void)root;
    (void)subKey;
    *key = 0;
    return 0;
}

int platRegQueryValue(RegKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* length) {
    (void)key;
    (void)name;
    (void)type;
    (void)data;
    (void)length;
    return 0;
}

int platRegSetValue(RegKey key, const char* name, uint32_t type, const uint8_t* data, uint32_t length) {
    (void)key;
    (void)name;
    (void)type;
    (void)data;
    (void)length;
    return 0;
}

void platRegCloseKey(RegKey key) { (void)key; }
