// Window calls that the recorder and the page answer alike: each runs one
// scene with no desktop around it, so there is no other saver to find or
// lock out, no display mode to restore, no other window to repaint, and
// nothing for a default procedure to do.
#include "platform/windowing.h"

int platFindSaverWindow(const char* className) {
    (void)className;
    return 0;
}
int platClaimSaverLock(const char* className) {
    (void)className;
    return 1;
}
intptr_t platDefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)window;
    (void)message;
    (void)wParam;
    (void)lParam;
    return 0;
}
int platRestoreDisplayMode() { return 0; }
void platUpdateAllWindows() {}
