#include "shell/shell.h"
#include "shell/shell_state.h"
#include "platform/windowing.h"

#include <cstring>
#include <string>

namespace {

struct SwitchEntry {
    const char* text;
    SaverMode mode;
};

// Table order decides, not the position in the command line.
constexpr SwitchEntry kSwitches[16] = {
    {"-c", Configure}, {"-C", Configure}, {"/c", Configure}, {"/C", Configure},
    {"-p", Preview},   {"-P", Preview},   {"/p", Preview},   {"/P", Preview},
    {"-s", Saver},     {"-S", Saver},     {"/s", Saver},     {"/S", Saver},
    {"-a", ChangePassword}, {"-A", ChangePassword}, {"/a", ChangePassword}, {"/A", ChangePassword},
};

// Whole words that pick a mode of their own wherever they stand, before the
// classic switches: "--install-xscreensaver" holds "-s".
struct WholeWordEntry {
    const char* text;
    SaverMode mode;
};

constexpr WholeWordEntry kWholeWords[3] = {
    {"--help", ShowHelp}, {"--version", ShowVersion}, {"--install-xscreensaver", InstallXscreensaver}};

// Modes that need a window named after their switch: none named is a bad
// argument, never the foreground window. Settings take an owner when one is
// named; the saver and the password change fall back to the foreground one.
bool needsNamedWindow(SaverMode mode) { return mode == Preview; }
bool ownerIsOptional(SaverMode mode) { return mode == Configure; }

// The words the screen saver hosts of X11 use, and the settings a host may
// keep on its own. Each is a whole word; `takesValue` words read the next
// word (or what follows '=').
enum HostWord : int {
    WordRoot,
    WordWindowId,
    WordCharacters,
    WordNoCharacters,
    WordBackground,
    WordMusic,
    WordNoMusic,
};

struct HostWordEntry {
    const char* text;
    HostWord word;
    int takesValue;
};

constexpr HostWordEntry kHostWords[12] = {
    {"-root", WordRoot, 0},           {"--root", WordRoot, 0},
    {"-window-id", WordWindowId, 1},  {"--window-id", WordWindowId, 1},
    {"--characters", WordCharacters, 0}, {"--no-characters", WordNoCharacters, 0},
    {"--background", WordBackground, 1}, {"-background", WordBackground, 1},
    {"--music", WordMusic, 0},        {"--no-music", WordNoMusic, 0},
    {"-characters", WordCharacters, 0}, {"-no-characters", WordNoCharacters, 0},
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Digits in base 10 or 16 from p; values beyond 64 bits saturate rather than
// wrap. Sets *end past the last digit read.
uint64_t readDigits(const char* p, int base, const char** end) {
    uint64_t value = 0;
    int digit;
    while ((digit = hexDigit(*p)) >= 0 && digit < base) {
        if (value > (UINT64_MAX - (uint64_t)digit) / (uint64_t)base) {
            value = UINT64_MAX;
            while ((digit = hexDigit(*p)) >= 0 && digit < base) ++p;
            break;
        }
        value = value * (uint64_t)base + (uint64_t)digit;
        ++p;
    }
    *end = p;
    return value;
}

// A window number as the classic switches take it: an optional ':' (the
// settings are opened as "/c:HWND"), blanks, optional sign, then decimal
// digits, or hex after "0x" as the X11 hosts hand ids over. Whatever follows
// the digits is ignored.
uint64_t readWindowNumber(const char* p) {
    if (*p == ':') ++p;
    while (isSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    const char* end;
    uint64_t value;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hexDigit(p[2]) >= 0) value = readDigits(p + 2, 16, &end);
    else value = readDigits(p, 10, &end);
    return negative ? (uint64_t)(0 - value) : value;
}

// A window id given to a host word: the whole word must be a decimal or
// "0x" hex number. 0 when it is not.
WindowHandle readWholeWindowId(const char* text, size_t length) {
    if (length == 0 || length > 40) return 0;
    char word[41];
    memcpy(word, text, length);
    word[length] = '\0';
    const char* p = word;
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (hexDigit(*p) < 0 || hexDigit(*p) >= base) return 0;
    const char* end;
    uint64_t value = readDigits(p, base, &end);
    return *end == '\0' ? value : 0;
}

struct Word {
    const char* text;
    size_t length;
};

// The next blank-separated word at or after *p; length 0 at the end.
Word nextWord(const char** p) {
    while (isSpace(**p)) ++*p;
    Word word{*p, 0};
    while ((*p)[word.length] && !isSpace((*p)[word.length])) ++word.length;
    *p += word.length;
    return word;
}

const HostWordEntry* findHostWord(Word word, Word* inlineValue) {
    for (const HostWordEntry& entry : kHostWords) {
        size_t n = strlen(entry.text);
        if (word.length < n || memcmp(word.text, entry.text, n) != 0) continue;
        if (word.length == n) {
            *inlineValue = Word{nullptr, 0};
            return &entry;
        }
        if (entry.takesValue && word.text[n] == '=') {
            *inlineValue = Word{word.text + n + 1, word.length - n - 1};
            return &entry;
        }
    }
    return nullptr;
}

bool hasWholeWord(const char* text, const char* word) {
    const size_t length = strlen(word);
    for (const char* at = strstr(text, word); at; at = strstr(at + 1, word))
        if ((at == text || isSpace(at[-1])) && (at[length] == '\0' || isSpace(at[length]))) return true;
    return false;
}

// Applies one host word. 0 ok, 2 a bad value, 3 a window id that names no window.
int applyHostWord(HostWord word, Word value, bool* hosted, WindowHandle* windowId, bool* windowIdGiven) {
    switch (word) {
    case WordRoot:
        *hosted = true;
        return 0;
    case WordWindowId:
        *hosted = true;
        *windowIdGiven = true;
        *windowId = readWholeWindowId(value.text, value.length);
        return *windowId == 0 ? 3 : 0;
    case WordCharacters:
        gShell.overrides.showCharacters = 1;
        return 0;
    case WordNoCharacters:
        gShell.overrides.showCharacters = 0;
        return 0;
    case WordBackground:
        if (value.length != 1 || value.text[0] < '0' || value.text[0] > '2') return 2;
        gShell.overrides.backgroundChoice = (int16_t)(value.text[0] - '0');
        return 0;
    case WordMusic:
        gShell.overrides.playMusic = 1;
        return 0;
    case WordNoMusic:
        gShell.overrides.playMusic = 0;
        return 0;
    }
    return 2;
}

}  // namespace

int parseCommandLine(const char* commandLine) {
    gShell.hostWindow = 0;
    gShell.overrides = SettingsOverrides{-1, -1, -1};
    if (!commandLine || commandLine[0] == '\0') {
        gShell.saverMode = Configure;
        return 0;
    }
    for (const WholeWordEntry& entry : kWholeWords) {
        if (hasWholeWord(commandLine, entry.text)) {
            gShell.saverMode = entry.mode;
            return 0;
        }
    }

    // The host words come first and are taken out, so that the classic
    // switches, found anywhere in the text, never match inside them
    // ("--no-characters" holds "-c").
    std::string rest;
    bool hosted = false;
    bool windowIdGiven = false;
    WindowHandle windowId = 0;
    const char* p = commandLine;
    for (Word word = nextWord(&p); word.length > 0; word = nextWord(&p)) {
        Word value;
        const HostWordEntry* entry = findHostWord(word, &value);
        if (entry) {
            if (entry->takesValue && !value.text) value = nextWord(&p);
            if (int bad = applyHostWord(entry->word, value, &hosted, &windowId, &windowIdGiven)) {
                if (bad == 3) gShell.saverMode = Hosted;
                return bad;
            }
            continue;
        }
        if (!rest.empty()) rest += ' ';
        rest.append(word.text, word.length);
    }

    if (hosted) {
        // An id on the command line wins over the one the host puts in the
        // environment; without either the root window is the host.
        gShell.saverMode = Hosted;
        gShell.hostWindow = windowIdGiven ? windowId : platHostWindowFromEnvironment();
        return gShell.hostWindow != 0 ? 0 : 3;
    }
    if (rest.empty()) {
        // Only settings words: the settings dialog, as with nothing at all.
        gShell.saverMode = Configure;
        return 0;
    }
    for (const SwitchEntry& entry : kSwitches) {
        const char* found = strstr(rest.c_str(), entry.text);
        if (!found) continue;
        gShell.saverMode = entry.mode;
        WindowHandle number = readWindowNumber(found + 2);
        if (number == 0 && needsNamedWindow(entry.mode)) return 3;
        gShell.hostWindow = number != 0 || ownerIsOptional(entry.mode) ? number : platGetForegroundWindow();
        return 0;
    }
    return 1;
}
