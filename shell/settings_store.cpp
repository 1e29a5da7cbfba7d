/*
 * Converts the settings record to and from a 6-byte binary value and moves it through one registry
 * key. Reading and writing each open the key, make one transfer and close it; a key that cannot be
 * opened is logged and gives 0. The two converters must keep the same field order, or settings
 * already stored would change meaning.
 */
#include "shell/settings_store.h"

#include "platform/registry.h"
#include "shell/error_log.h"
#include "shell/settings_texts.h"
#include "shell/shell_state.h"
#include "texts/texts.h"

#include <cstring>

void setDefaultSettings(SaverSettings* settings) { *settings = kDefaultSettings; }

// The stored record is three little-endian 16-bit numbers.
static void decodeSettings(const uint8_t* bytes, SaverSettings* settings) {
    // The cast restores the sign: bytes 0xFE 0xFF combine to 65534, which becomes -2.
    settings->showCharacters = (int16_t)(bytes[0] | (bytes[1] << 8));
    settings->backgroundChoice = (int16_t)(bytes[2] | (bytes[3] << 8));
    settings->playMusic = (int16_t)(bytes[4] | (bytes[5] << 8));
}

static void encodeSettings(const SaverSettings* settings, uint8_t* bytes) {
    const int16_t fields[3] = {settings->showCharacters, settings->backgroundChoice, settings->playMusic};
    for (int i = 0; i < 3; ++i) {
        // The low byte goes first whatever the machine's byte order: -2 is 0xFFFE, written as 0xFE
        // then 0xFF.
        bytes[2 * i] = (uint8_t)((uint16_t)fields[i] & 0xFF);
        bytes[2 * i + 1] = (uint8_t)((uint16_t)fields[i] >> 8);
    }
}

int GetRegData(SaverSettings* settings, const char* valueName) {
    RegKey key = 0;
    if (!platRegCreateKey(kRegUsers, SETTINGS_KEY, &key)) {
        writeErrorLog("%s", textOf(*gShell.texts, TextLogGetRegDataFailed));
        return 0;
    }
    uint8_t bytes[6] = {0, 0, 0, 0, 0, 0};
    uint32_t type = REG_BINARY;
    // Passed in as the room in the buffer, then compared as the size of the value found.
    uint32_t length = sizeof bytes;
    // Only a whole 6-byte binary record counts; a shorter value would leave
    // fields undefined, so it is treated like a missing one.
    if (platRegQueryValue(key, valueName, &type, bytes, &length) && type == REG_BINARY && length == sizeof bytes)
        decodeSettings(bytes, settings);
    else
        setDefaultSettings(settings);
    platRegCloseKey(key);
    return 1;
}

int SetRegData(const SaverSettings* settings, const char* valueName) {
    RegKey key = 0;
    if (!platRegCreateKey(kRegUsers, SETTINGS_KEY, &key)) {
        writeErrorLog("%s", textOf(*gShell.texts, TextLogSetRegDataFailed));
        return 0;
    }
    uint8_t bytes[6];
    encodeSettings(settings, bytes);
    // The result is held so that the key is closed after a failed write too.
    int stored = platRegSetValue(key, valueName, REG_BINARY, bytes, sizeof bytes);
    platRegCloseKey(key);
    if (!stored) writeErrorLog("%s", textOf(*gShell.texts, TextLogSetRegDataFailed));
    return stored;
}
