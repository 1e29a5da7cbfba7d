#include "shell/shell.h"
#include "shell/shell_state.h"
#include "platform/windowing.h"

#include <cstring>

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

constexpr char kInstallSwitch[] = "--install-xscreensaver";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A decimal number as the C library reads it: blanks, optional sign, digits.
// Values beyond 64 bits saturate rather than wrap.
uint64_t readWindowNumber(const char* p) {
    while (isSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    uint64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        uint64_t digit = (uint64_t)(*p - '0');
        if (value > (UINT64_MAX - digit) / 10) {
            value = UINT64_MAX;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? (uint64_t)(0 - value) : value;
}

}  // namespace

int parseCommandLine(const char* commandLine) {
    gShell.hostWindow = 0;
    if (!commandLine || commandLine[0] == '\0') {
        gShell.saverMode = Configure;
        return 0;
    }
    // A whole word, before the table: "--install-xscreensaver" holds "-s".
    const char* install = strstr(commandLine, kInstallSwitch);
    const char* after = install ? install + sizeof kInstallSwitch - 1 : nullptr;
    if (install && (install == commandLine || isSpace(install[-1])) && (*after == '\0' || isSpace(*after))) {
        gShell.saverMode = InstallXscreensaver;
        return 0;
    }
    for (const SwitchEntry& entry : kSwitches) {
        const char* found = strstr(commandLine, entry.text);
        if (!found) continue;
        gShell.saverMode = entry.mode;
        WindowHandle number = readWindowNumber(found + 2);
        gShell.hostWindow = number != 0 ? number : platGetForegroundWindow();
        return 0;
    }
    return 1;
}
