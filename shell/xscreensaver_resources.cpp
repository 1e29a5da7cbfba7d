/*
 * Locates the three resources in the raw text, then decodes or trims a value on request.
 * findXscreensaverResources makes one pass and records byte offsets rather than copies, so the
 * functions that take a resource need the same, unchanged text. decodeXscreensaverValue fills a
 * caller's buffer that stripXscreensaverValue can trim in place, while writtenValueBounds works on
 * the undecoded bytes.
 */
#include "shell/xscreensaver_resources.h"

#include <cstring>
#include <strings.h>

namespace {

// In the order of XscreensaverKey: keyOf returns the index here as the key.
const char* const kKeys[XscreensaverKeyCount] = {"programs", "mode", "selected"};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

size_t lineEnd(const char* text, size_t length, size_t from) {
    const char* newline = (const char*)memchr(text + from, '\n', length - from);
    return newline ? (size_t)(newline - text) : length;
}

// The key runs from the line's first non-blank to the ':' as it is:
// xscreensaver trims no blank before the ':', so "mode :" is another key.
int keyOf(const char* text, size_t start, size_t colon) {
    for (int k = 0; k < XscreensaverKeyCount; ++k)
        if (colon - start == strlen(kKeys[k]) && strncasecmp(text + start, kKeys[k], colon - start) == 0) return k;
    return -1;
}

}  // namespace

bool continuesLine(const char* text, size_t start, size_t end) {
    size_t slashes = 0;
    while (end > start && text[end - 1] == '\\') {
        ++slashes;
        --end;
    }
    // Backslashes pair up: of three, two are an escaped backslash and the third escapes the
    // newline; two alone leave the line ended.
    return slashes % 2 == 1;
}

bool findXscreensaverResources(const char* text, size_t length, XscreensaverResources* found) {
    *found = XscreensaverResources{};
    if (memchr(text, '\0', length)) return false;
    size_t pos = 0;
    while (pos < length) {
        size_t lineStart = pos;
        size_t start = pos;
        while (start < length && isBlank(text[start])) ++start;
        size_t end = lineEnd(text, length, start);
        // Tested only where a logical line begins: a continuation line starting with '#' belongs
        // to the value, and a comment ending in a backslash does not continue.
        if (start == end || text[start] == '!' || text[start] == '#' || text[start] == ';') {
            pos = end + 1;
            continue;
        }
        const char* colon = (const char*)memchr(text + start, ':', end - start);
        if (!colon) return false;
        int key = keyOf(text, start, (size_t)(colon - text));
        // A backslash that ends the text has no newline to escape, so end == length stops the
        // loop.
        while (end < length && continuesLine(text, start, end)) {
            start = end + 1;
            end = lineEnd(text, length, start);
        }
        if (key >= 0) found->at[key] = XscreensaverResource{true, lineStart, (size_t)(colon - text) + 1, start, end};
        pos = end + 1;
    }
    return true;
}

size_t decodeXscreensaverValue(const char* text, const XscreensaverResource& resource, char* value,
                               size_t capacity) {
    size_t n = 0;
    for (size_t i = resource.valueStart; i < resource.end; ++i) {
        // A value of exactly capacity bytes returns capacity too, so a full buffer counts as not
        // fitting. No NUL is appended.
        if (n == capacity) return capacity;
        char c = text[i];
        if (c == '\\') {
            if (i + 1 == resource.end) break;  // dangling at the very end: xscreensaver drops it
            c = text[++i];
            if (c == '\n') continue;  // a continuation
            c = c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
        value[n++] = c;
    }
    return n;
}

size_t stripXscreensaverValue(char* value, size_t length) {
    auto stripped = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (length > 0 && stripped(value[length - 1])) --length;
    size_t lead = 0;
    while (lead < length && stripped(value[lead])) ++lead;
    memmove(value, value + lead, length - lead);
    return length - lead;
}

// An all-blank value gives first == last == resource.end, an empty range. Escapes and continuation
// backslashes are not blanks here and stay inside.
void writtenValueBounds(const char* text, const XscreensaverResource& resource, size_t* first, size_t* last) {
    size_t a = resource.valueStart;
    size_t b = resource.end;
    while (a < b && isBlank(text[a])) ++a;
    while (b > a && isBlank(text[b - 1])) --b;
    *first = a;
    *last = b;
}
