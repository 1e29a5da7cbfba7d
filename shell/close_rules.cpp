/*
 * Decides when the saver window may end. The input handlers do not destroy the window themselves:
 * they post WM_CLOSE, and onClose grants or refuses it, asking for the password outside preview
 * and hosted modes. The handlers share the mode, activation flag, starting pointer position and
 * move count through gShell.
 */
#include "shell/close_rules.h"

#include "platform/windowing.h"
#include "shell/password.h"
#include "shell/preview.h"
#include "shell/shell_state.h"

#include <cstdlib>

// Only the full-screen saver ends on input: a preview or a hosted scene is
// ended by its host.
intptr_t onKeyOrButton(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (gShell.saverMode == Saver) platPostMessage(window, WM_CLOSE, 0, 0);
    return platDefWindowProc(window, message, wParam, lParam);
}

// Closing takes more than 10 drawn frames, then at least seven counted moves, and a distance over
// 3 pixels on both axes, measured from the starting point and not from the last move. With a start
// at (100, 100), a seventh move to (104, 104) closes, one to (150, 102) does not.
intptr_t onMouseMove(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (gShell.saverMode == Saver) {
        int32_t x = (int32_t)((uint32_t)lParam & 0xFFFF);
        int32_t y = (int32_t)(((uint32_t)lParam >> 16) & 0xFFFF);
        int32_t dx = abs(gShell.startCursorPos.x - x);
        int32_t dy = abs(gShell.startCursorPos.y - y);
        if (gSaverScene.frameCounter > 10) gShell.mouseMoveCount += 1;
        if (gShell.mouseMoveCount > 6 && dx > 3 && dy > 3) platPostMessage(window, WM_CLOSE, 0, 0);
    }
    return platDefWindowProc(window, message, wParam, lParam);
}

intptr_t onActivateApp(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    gShell.appActive = (int32_t)wParam;
    return platDefWindowProc(window, message, wParam, lParam);
}

intptr_t onClose(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)message;
    (void)wParam;
    (void)lParam;
    if (gShell.saverMode == Preview || gShell.saverMode == Hosted) {
        platDestroyWindow(window);
        return 0;
    }
    // While another application is active the request is dropped before any password is asked.
    if (gShell.appActive == 0) return 0;
    platShowCursor(1);
    if (checkPassword(window) != 0) {
        // Refused: with the count back at zero, it takes seven new moves before the mouse can ask
        // again.
        platSetCursorPos(gShell.startCursorPos.x, gShell.startCursorPos.y);
        gShell.mouseMoveCount = 0;
        platShowCursor(0);
        return 0;
    }
    platShowCursor(0);
    platDestroyWindow(window);
    return 0;
}

intptr_t onPaint(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Saver frames are drawn by the timer; only the preview paints here.
    if (gShell.saverMode != Preview) return platDefWindowProc(window, message, wParam, lParam);
    paintPreview(window);
    return 0;
}
