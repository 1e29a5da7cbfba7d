// Virtual time, heap, the compiled-in resources and a settings store that
// answers with the recorder's settings and keeps nothing.
#include "platform/clock.h"
#include "platform/common/embedded_resources.h"
#include "platform/memory.h"
#include "platform/record/record_platform.h"
#include "platform/registry.h"
#include "platform/resources.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSongResourceId = 400;
constexpr char kSettingsValueName[] = "setupdata";
constexpr RegKey kSettingsKey = 0x5E77;

int64_t gStartSeconds = 0;
int64_t gNowMs = 0;
uint8_t gSettingsValue[6] = {1, 0, 2, 0, 1, 0};
const uint8_t* gSong = nullptr;
uint32_t gSongSize = 0;

}  // namespace

namespace record {

void setStartSeconds(int64_t seconds) { gStartSeconds = seconds; }
void setNowMs(int64_t ms) { gNowMs = ms; }
int64_t nowMs() { return gNowMs; }
void setSettingsValue(const uint8_t value[6]) { memcpy(gSettingsValue, value, sizeof gSettingsValue); }
void setSongResource(const uint8_t* data, uint32_t size) {
    gSong = data;
    gSongSize = size;
}

}  // namespace record

int64_t platTimeSeconds() { return gStartSeconds + gNowMs / 1000; }
uint64_t platMonotonicMs() { return (uint64_t)gNowMs; }

void* platAllocate(size_t bytes) { return malloc(bytes ? bytes : 1); }
void platFree(void* block) { free(block); }

int platFindResource(int type, int id, const uint8_t** data, uint32_t* size) {
    if (type == ResourceRcdata && id == kSongResourceId && gSong) {
        *data = gSong;
        *size = gSongSize;
        return 1;
    }
    return findEmbeddedResource(type, id, data, size);
}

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
