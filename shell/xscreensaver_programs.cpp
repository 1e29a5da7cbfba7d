#include "shell/xscreensaver_programs.h"

#include <cstring>

namespace {

// xscreensaver's own layout for an entry: tab-indented, the "\n" escape in
// a column of its own.
constexpr const char kEntryLine[] = "\t\t\t\tsnowlark --root\t\t\t\t    \\n";
constexpr const char kMinimalHead[] = "programs:\t\t\t\t\t\t\t\t      \\\n";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The physical line [start, end) ends in a continuation: an odd number of
// trailing backslashes.
bool continues(const char* text, size_t start, size_t end) {
    size_t slashes = 0;
    while (end > start && text[end - 1] == '\\') {
        ++slashes;
        --end;
    }
    return slashes % 2 == 1;
}

size_t lineEnd(const char* text, size_t length, size_t from) {
    const char* newline = (const char*)memchr(text + from, '\n', length - from);
    return newline ? (size_t)(newline - text) : length;
}

struct Resource {
    size_t valueStart;     // just after the ':'
    size_t lastLineStart;  // the last physical line of the value
    size_t lastLineEnd;    // its end, before its newline
    bool found;
};

// Whether the key [start, end) names the programs resource, possibly behind
// a "xscreensaver." or "*" prefix.
bool isProgramsKey(const char* text, size_t start, size_t end) {
    while (end > start && isBlank(text[end - 1])) --end;
    size_t nameStart = end;
    while (nameStart > start && text[nameStart - 1] != '.' && text[nameStart - 1] != '*') --nameStart;
    return end - nameStart == 8 && memcmp(text + nameStart, "programs", 8) == 0;
}

// Walks the logical lines; finds the last programs resource. False when the
// text is no resource file.
bool findPrograms(const char* text, size_t length, Resource* programs) {
    if (memchr(text, '\0', length)) return false;
    *programs = Resource{};
    size_t pos = 0;
    while (pos < length) {
        size_t start = pos;
        while (start < length && isBlank(text[start])) ++start;
        size_t end = lineEnd(text, length, start);
        if (start == end || text[start] == '!' || text[start] == '#') {
            pos = end + 1;
            continue;
        }
        const char* colon = (const char*)memchr(text + start, ':', end - start);
        if (!colon) return false;
        bool isPrograms = isProgramsKey(text, start, (size_t)(colon - text));
        while (end < length && continues(text, start, end)) {
            start = end + 1;
            end = lineEnd(text, length, start);
        }
        if (isPrograms) *programs = Resource{(size_t)(colon - text) + 1, start, end, true};
        pos = end + 1;
    }
    return true;
}

// The value without its continuations: what xscreensaver reads.
size_t joinValue(const char* text, size_t start, size_t end, char* value, size_t capacity) {
    size_t n = 0;
    for (size_t i = start; i < end && n < capacity; ++i) {
        if (text[i] == '\\' && i + 1 < end && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        value[n++] = text[i];
    }
    return n;
}

bool isEscapedNewline(const char* value, size_t i) {
    if (value[i] != 'n' || i == 0) return false;
    size_t slashes = 0;
    while (i > slashes && value[i - 1 - slashes] == '\\') ++slashes;
    return slashes % 2 == 1;
}

// One entry [start, end): does its command run snowlark?
bool entryRunsSnowlark(const char* entry, size_t start, size_t end) {
    auto skipBlanks = [&] {
        while (start < end && (isBlank(entry[start]) || entry[start] == '\n')) ++start;
    };
    skipBlanks();
    if (start < end && entry[start] == '-') {
        ++start;
        skipBlanks();
    }
    // A visual: one word ending in ':'.
    size_t word = start;
    while (word < end && !isBlank(entry[word]) && entry[word] != ':' && entry[word] != '"') ++word;
    if (word < end && entry[word] == ':') {
        start = word + 1;
        skipBlanks();
    }
    if (start < end && entry[start] == '"') {
        const char* close = (const char*)memchr(entry + start + 1, '"', end - start - 1);
        if (!close) return false;
        start = (size_t)(close - entry) + 1;
        skipBlanks();
    }
    size_t commandEnd = start;
    while (commandEnd < end && !isBlank(entry[commandEnd]) && entry[commandEnd] != '\n') ++commandEnd;
    size_t base = commandEnd;
    while (base > start && entry[base - 1] != '/') --base;
    return commandEnd - base == 8 && memcmp(entry + base, "snowlark", 8) == 0;
}

struct Writer {
    char* out;
    size_t capacity;
    size_t length;
    bool overflow;
    void put(const char* bytes, size_t n) {
        if (n > capacity - length) {
            overflow = true;
            return;
        }
        memcpy(out + length, bytes, n);
        length += n;
    }
    void put(const char* text) { put(text, strlen(text)); }
};

XscreensaverEdit finish(const Writer& w, size_t* outLength) {
    if (w.overflow) return XscreensaverTooLarge;
    *outLength = w.length;
    return XscreensaverAdded;
}

}  // namespace

XscreensaverEdit addToXscreensaverPrograms(const char* text, size_t length, char* out, size_t capacity,
                                           size_t* outLength) {
    Resource programs;
    if (!findPrograms(text, length, &programs)) return XscreensaverNotResources;
    Writer w{out, capacity, 0, false};

    if (!programs.found) {
        // Keep the file, end its last line, and add the resource after it.
        w.put(text, length);
        if (length > 0) {
            bool open = text[length - 1] != '\n';
            if (open) w.put("\n");
            // A continuation at the very end would join the new resource to the last one.
            if (continues(text, 0, open ? length : length - 1)) w.put("\n");
        }
        w.put(kMinimalHead);
        w.put(kEntryLine);
        w.put("\n");
        return finish(w, outLength);
    }

    // The value as read, split at its "\n" escapes.
    static char value[kXscreensaverFileMax];
    // A continuation left dangling at the end of the file is the one written
    // below, so it is not doubled.
    size_t keep = programs.lastLineEnd;
    if (keep == length && continues(text, 0, keep)) --keep;
    size_t valueLength = joinValue(text, programs.valueStart, keep, value, sizeof value);
    if (valueLength == sizeof value) return XscreensaverTooLarge;
    size_t entryStart = 0;
    bool empty = true;
    bool endsWithSeparator = false;
    for (size_t i = 0; i <= valueLength; ++i) {
        bool separator = i < valueLength && isEscapedNewline(value, i);
        if (i == valueLength || separator) {
            size_t entryEnd = separator ? i - 1 : i;
            if (entryRunsSnowlark(value, entryStart, entryEnd)) return XscreensaverAlreadyListed;
            entryStart = i + 1;
        }
        if (!isBlank(value[i]) && i < valueLength) {
            empty = false;
            endsWithSeparator = separator;
        }
    }

    // xscreensaver ends the list with a continued line and a blank one: the
    // entry goes on the blank line, continued into a new blank one. Otherwise
    // the last line of the value is continued with the entry.
    bool blankLast = programs.lastLineStart > programs.valueStart;  // not the "programs:" line
    for (size_t i = programs.lastLineStart; i < keep; ++i) blankLast = blankLast && isBlank(text[i]);
    w.put(text, keep);
    if (!empty && !endsWithSeparator) w.put("\\n");
    if (blankLast) {
        if (!empty && !endsWithSeparator) w.put("\\\n");
        w.put(kEntryLine);
        w.put("\\\n");
    } else {
        w.put("\\\n");
        w.put(kEntryLine);
    }
    w.put(text + programs.lastLineEnd, length - programs.lastLineEnd);
    return finish(w, outLength);
}
