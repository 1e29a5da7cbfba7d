#include "shell/xscreensaver_programs.h"

#include "shell/xscreensaver_resources.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// xscreensaver's own layout: an entry tab-indented with the "\n" escape in
// a column of its own, the value of a setting at the second tab stop.
constexpr const char kEntryLine[] = "\t\t\t\tsnowlark --root\t\t\t\t    \\n";
constexpr const char kMinimalHead[] = "programs:\t\t\t\t\t\t\t\t      \\\n";
constexpr const char kModeLine[] = "mode:\t\tone\n";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isSpace(char c) { return isBlank(c) || c == '\n' || c == '\v' || c == '\f'; }

// One entry [start, end) as xscreensaver parses it: does its command run
// snowlark, and is it enabled?
bool entryRunsSnowlark(const char* entry, size_t start, size_t end, bool* enabled) {
    auto skipSpaces = [&] {
        while (start < end && isSpace(entry[start])) ++start;
    };
    skipSpaces();
    *enabled = !(start < end && entry[start] == '-');
    if (!*enabled) {
        ++start;
        skipSpaces();
    }
    // A visual: one word ending in ':'.
    size_t word = start;
    while (word < end && !isSpace(entry[word]) && entry[word] != ':' && entry[word] != '"') ++word;
    if (word < end && entry[word] == ':') {
        start = word + 1;
        skipSpaces();
    }
    if (start < end && entry[start] == '"') {
        const char* close = (const char*)memchr(entry + start + 1, '"', end - start - 1);
        start = close ? (size_t)(close - entry) + 1 : end;
        skipSpaces();
    }
    size_t commandEnd = start;
    while (commandEnd < end && !isSpace(entry[commandEnd])) ++commandEnd;
    size_t base = commandEnd;
    while (base > start && entry[base - 1] != '/') --base;
    return commandEnd - base == 8 && memcmp(entry + base, "snowlark", 8) == 0;
}

// The entries of a decoded, stripped programs value, split as xscreensaver
// splits them: at newlines, skipping blanks and empty entries before each.
struct ProgramsList {
    int count;
    int snowlark;  // the first enabled entry that runs snowlark, else the first disabled one, else -1
};

ProgramsList listPrograms(const char* value, size_t length) {
    ProgramsList list{0, -1};
    int disabled = -1;
    size_t start = 0;
    while (start < length) {
        while (start < length && (value[start] == ' ' || value[start] == '\t' || value[start] == '\n')) ++start;
        size_t end = start;
        while (end < length && value[end] != '\n') ++end;
        bool enabled;
        if (entryRunsSnowlark(value, start, end, &enabled)) {
            if (enabled && list.snowlark < 0) list.snowlark = list.count;
            if (!enabled && disabled < 0) disabled = list.count;
        }
        ++list.count;
        start = end + 1;
    }
    if (list.snowlark < 0) list.snowlark = disabled;
    return list;
}

// Text inserted at `at` in place of `remove` bytes.
struct Edit {
    size_t at;
    size_t remove;
    char text[192];
    size_t length;
    void put(const char* bytes) {
        size_t n = strlen(bytes);
        if (n > sizeof text - length) n = sizeof text - length;  // the texts here are short and fixed
        memcpy(text + length, bytes, n);
        length += n;
    }
};

struct Edits {
    Edit list[4];
    int count;
    Edit& add(size_t at, size_t remove) {
        list[count] = Edit{at, remove, {}, 0};
        return list[count++];
    }
};

XscreensaverEdit apply(const char* text, size_t length, Edits& edits, char* out, size_t capacity,
                       size_t* outLength) {
    // In order of position; the positions differ.
    for (int i = 1; i < edits.count; ++i)
        for (int j = i; j > 0 && edits.list[j].at < edits.list[j - 1].at; --j) {
            Edit swap = edits.list[j];
            edits.list[j] = edits.list[j - 1];
            edits.list[j - 1] = swap;
        }
    size_t n = 0;
    size_t from = 0;
    auto put = [&](const char* bytes, size_t count) {
        if (count > capacity - n) return false;
        memcpy(out + n, bytes, count);
        n += count;
        return true;
    };
    for (int i = 0; i < edits.count; ++i) {
        const Edit& e = edits.list[i];
        if (!put(text + from, e.at - from) || !put(e.text, e.length)) return XscreensaverTooLarge;
        from = e.at + e.remove;
    }
    if (!put(text + from, length - from)) return XscreensaverTooLarge;
    *outLength = n;
    return XscreensaverChanged;
}

// Appends the entry as the last one of the programs resource.
void appendEntry(const char* text, size_t length, const XscreensaverResource& programs, Edits& edits) {
    // A continuation left dangling at the end of the file is the one written
    // below, so it is not doubled.
    size_t keep = programs.end;
    if (keep == length && continuesLine(text, 0, keep)) --keep;
    // Does the value up to there end in a "\n" escape already?
    static char value[kXscreensaverFileMax];
    XscreensaverResource kept = programs;
    kept.end = keep;
    size_t last = decodeXscreensaverValue(text, kept, value, sizeof value);
    while (last > 0 && isBlank(value[last - 1])) --last;
    bool empty = true;
    for (size_t i = 0; i < last && empty; ++i) empty = isSpace(value[i]) && value[i] != '\n';
    bool endsWithSeparator = last > 0 && value[last - 1] == '\n';
    // xscreensaver ends the list with a continued line and a blank one: the
    // entry goes on the blank line, continued into a new blank one.
    // Otherwise the last line of the value is continued with the entry.
    bool blankLast = programs.lastLineStart > programs.valueStart;  // not the "programs:" line
    for (size_t i = programs.lastLineStart; i < keep; ++i) blankLast = blankLast && isBlank(text[i]);

    Edit& e = edits.add(keep, programs.end - keep);
    if (!empty && !endsWithSeparator) e.put("\\n");
    if (blankLast) {
        if (!empty && !endsWithSeparator) e.put("\\\n");
        e.put(kEntryLine);
        e.put("\\\n");
    } else {
        e.put("\\\n");
        e.put(kEntryLine);
    }
}

// The value of a resource, decoded and stripped, cut to fit `out`.
void shownValue(const char* text, const XscreensaverResource& resource, char* out, size_t capacity) {
    static char value[kXscreensaverFileMax];
    size_t n = resource.found ? decodeXscreensaverValue(text, resource, value, sizeof value) : 0;
    n = stripXscreensaverValue(value, n);
    if (n > capacity - 1) n = capacity - 1;
    memcpy(out, value, n);
    out[n] = '\0';
}

// Replaces the written value of a resource.
void setValue(const char* text, const XscreensaverResource& resource, const char* newValue, Edits& edits) {
    size_t first, last;
    writtenValueBounds(text, resource, &first, &last);
    Edit& e = edits.add(first, last - first);
    if (first == resource.valueStart) e.put("\t");  // "mode:" alone: a blank after the ':'
    e.put(newValue);
}

}  // namespace

XscreensaverEdit selectInXscreensaver(const char* text, size_t length, char* out, size_t capacity, size_t* outLength,
                                      XscreensaverSelection* selection) {
    XscreensaverResources found;
    if (!findXscreensaverResources(text, length, &found)) return XscreensaverNotResources;
    const XscreensaverResource& programs = found.at[XscreensaverKey_Programs];
    const XscreensaverResource& mode = found.at[XscreensaverKey_Mode];
    const XscreensaverResource& selected = found.at[XscreensaverKey_Selected];

    static char value[kXscreensaverFileMax];
    size_t valueLength = programs.found ? decodeXscreensaverValue(text, programs, value, sizeof value) : 0;
    if (valueLength == sizeof value) return XscreensaverTooLarge;
    ProgramsList list = listPrograms(value, stripXscreensaverValue(value, valueLength));

    *selection = XscreensaverSelection{};
    selection->added = list.snowlark < 0;
    selection->index = selection->added ? list.count : list.snowlark;
    shownValue(text, mode, selection->oldMode, sizeof selection->oldMode);
    shownValue(text, selected, selection->oldSelected, sizeof selection->oldSelected);
    char index[16];
    snprintf(index, sizeof index, "%d", selection->index);
    selection->modeSet = strcasecmp(selection->oldMode, "one") != 0;
    selection->selectedSet = strcmp(selection->oldSelected, index) != 0;
    if (!selection->added && !selection->modeSet && !selection->selectedSet) return XscreensaverAlreadySelected;

    // The settings that are missing, as lines of their own.
    char missing[64] = "";
    if (!mode.found) strcat(missing, kModeLine);
    if (!selected.found) snprintf(missing + strlen(missing), sizeof missing - strlen(missing), "selected:\t%s\n", index);

    Edits edits{};
    if (mode.found && selection->modeSet) setValue(text, mode, "one", edits);
    if (selected.found && selection->selectedSet) setValue(text, selected, index, edits);
    if (!programs.found) {
        // A programs resource of its own after the rest, the missing settings
        // before it; the file's last line is ended first.
        Edit& e = edits.add(length, 0);
        if (length > 0) {
            bool open = text[length - 1] != '\n';
            if (open) e.put("\n");
            // A continuation at the very end would join the new lines to the last one.
            if (continuesLine(text, 0, open ? length : length - 1)) e.put("\n");
        }
        e.put(missing);
        e.put(kMinimalHead);
        e.put(kEntryLine);
        e.put("\n");
        return apply(text, length, edits, out, capacity, outLength);
    }
    if (missing[0]) {
        // After the mode's line when it ends in a newline, else before the
        // first of the settings: a line start never joins a continuation.
        size_t at = mode.found && mode.end < length ? mode.end + 1
                    : mode.found                    ? mode.lineStart
                    : selected.found                ? selected.lineStart
                                                    : programs.lineStart;
        edits.add(at, 0).put(missing);
    }
    if (selection->added) appendEntry(text, length, programs, edits);
    return apply(text, length, edits, out, capacity, outLength);
}
