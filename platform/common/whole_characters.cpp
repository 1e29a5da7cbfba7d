/*
 * Both copies first find a length that leaves room for the closing zero, then hand it to finish;
 * with size 0 they write nothing.
 */
#include "platform/common/whole_characters.h"

namespace {

bool isSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool isUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Copies text[0..length) and closes it; returns length.
int finish(const char* text, int length, char* out) {
    for (int i = 0; i < length; ++i) out[i] = text[i];
    out[length] = '\0';
    return length;
}

}  // namespace

int copyWholeSjis(const char* text, char* out, uint32_t size) {
    if (size == 0) return 0;
    // Trail bytes can look like other characters, so the scan starts at the front. With size 4,
    // one single-byte and two double-byte characters give 3: the last would need 5. A lead byte
    // right before the terminator counts as one byte.
    int length = 0;
    for (;;) {
        unsigned char c = (unsigned char)text[length];
        if (c == '\0') break;
        int width = isSjisLead(c) && text[length + 1] != '\0' ? 2 : 1;
        if ((uint32_t)(length + width) >= size) break;
        length += width;
    }
    return finish(text, length, out);
}

int copyWholeUtf8(const char* text, char* out, uint32_t size) {
    if (size == 0) return 0;
    int length = 0;
    while (text[length] != '\0' && (uint32_t)length + 1 < size) ++length;
    // Cut short: step back to the start of the character that did not fit.
    if (text[length] != '\0')
        while (length > 0 && isUtf8Continuation((unsigned char)text[length])) --length;
    return finish(text, length, out);
}
