// A settings store that answers with the recorder's settings and keeps
// nothing: the user's stored settings are neither read nor written.
#include "platform/record/record_platform.h"
#include "platform/registry.h"

#include <cstring>

namespace {

constexpr char kSettingsValueName[] = "setupdata";
constexpr RegKey kSettingsKey = 0x5E77;

uint8_t gSettingsValue[6] = {1, 0, 2, 0, 1, 0};

}  // namespace

namespace record {

void setSettingsValue(const uint8_t value[6]) { memcpy(gSettingsValue, value, sizeof gSettingsValue); }

}  // namespace record

// Every key opens; only the settings value is there.
int platRegCreateKey(RegKey root, const char* subKey, RegKey* key) {
    (void)root;
    (void)subKey;
    *key = kSettingsKey;
    return 1;
}

int platRegQueryValue(RegKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* length) {
    if (key != kSettingsKey || strcmp(name, kSettingsValueName) != 0 || *length < sizeof gSettingsValue) return 0;
    memcpy(data, gSettingsValue, sizeof gSettingsValue);
    *length = sizeof gSettingsValue;
    if (type) *type = REG_BINARY;
    return 1;
}

int platRegSetValue(RegKey key, const char* name, uint32_t type, const uint8_t* data, uint32_t length) {
    (void)key;
    (void)name;
    (void)type;
    (void)data;
    (void)length;
    return 1;  // the recorder leaves the user's settings alone
}

void platRegCloseKey(RegKey key) { (void)key; }
