// What the hosted mode needs from the environment its host sets up.
#include "platform/desktop/x11_helpers.h"
#include "platform/windowing.h"

#include <cstdio>
#include <cstdlib>

WindowHandle platHostWindowFromEnvironment() {
    // Hosts write the id as hex ("0x...") or decimal.
    const char* given = getenv("XSCREENSAVER_WINDOW");
    if (given && given[0] != '\0') {
        int base = (given[0] == '0' && (given[1] == 'x' || given[1] == 'X')) ? 16 : 10;
        char* end = nullptr;
        unsigned long long id = strtoull(given, &end, base);
        while (end && (*end == ' ' || *end == '\n')) ++end;
        if (end && end != given && *end == '\0' && given[0] != '-' && id != 0) return (WindowHandle)id;
        fprintf(stderr, "snowlark: $XSCREENSAVER_WINDOW holds \"%.40s\", which is not a window id\n", given);
        return 0;
    }
    return x11RootWindow();
}

void platReportStartError(const char* text, WindowHandle window) {
    if (window) fprintf(stderr, "snowlark: window 0x%llx: %s\n", (unsigned long long)window, text);
    else fprintf(stderr, "snowlark: %s\n", text);
}
