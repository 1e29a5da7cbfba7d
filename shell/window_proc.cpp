/*
 * Routes the saver window's messages: timer ticks draw the scene, destruction tears it down and
 * ends the message loop, and painting, closing and input go to their own handlers.
 */
#include "platform/windowing.h"
#include "scene/scene.h"
#include "shell/close_rules.h"
#include "shell/shell.h"
#include "shell/shell_state.h"

intptr_t saverWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WM_CREATE:
        gShell.saverWindow = window;
        return platDefWindowProc(window, message, wParam, lParam);
    case WM_TIMER:
        gShell.timerDepth += 1;
        // A tick that arrives while an earlier one is still being handled finds a depth of 2 and
        // draws nothing, so no frame starts inside another.
        if (gShell.timerDepth == 1) drawFrame(gSaverScene);
        if (gShell.saverMode == Hosted) takeOverMusic();
        gShell.timerDepth -= 1;
        return platDefWindowProc(window, message, wParam, lParam);
    case WM_DESTROY:
        // A preview sets up no scene, so it has none to tear down.
        if (gShell.saverMode == Saver || gShell.saverMode == Hosted) teardownScene(gSaverScene);
        platKillTimer(window, gShell.frameTimer);
        platShowCursor(1);
        platPostQuitMessage(0);
        return 0;
    case WM_PAINT:
        return onPaint(window, message, wParam, lParam);
    case WM_CLOSE:
        return onClose(window, message, wParam, lParam);
    case WM_ACTIVATEAPP:
        return onActivateApp(window, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return onKeyOrButton(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
        return onMouseMove(window, message, wParam, lParam);
    default:
        return platDefWindowProc(window, message, wParam, lParam);
    }
}
