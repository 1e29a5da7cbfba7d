/*
 * Counts every character of the line but stores only those that fit, so a result of capacity or
 * more means it was cut.
 */
#include "platform/common/midi_log_line.h"

#include <cstdio>

size_t formatMidiLogLine(char* out, size_t capacity, int64_t ms, int64_t tick, const uint8_t* bytes, size_t count) {
    static const char kHex[] = "0123456789ABCDEF";
    char head[48];
    int headLength = snprintf(head, sizeof head, "%lld %lld", (long long)ms, (long long)tick);
    size_t length = 0;
    auto put = [&](char c) {
        if (capacity && length < capacity - 1) out[length] = c;
        length += 1;
    };
    for (int i = 0; i < headLength; ++i) put(head[i]);
    for (size_t i = 0; i < count; ++i) {
        put(' ');
        put(kHex[bytes[i] >> 4]);
        put(kHex[bytes[i] & 0xF]);
    }
    // With capacity 4, the line "12 5" is stored as "12 " and 4 is returned.
    if (capacity) out[length < capacity - 1 ? length : capacity - 1] = '\0';
    return length;
}
