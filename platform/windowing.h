// Windows, the message queue, window timers, the cursor, the display mode and
// message boxes. One thread (the window thread) calls all of these.
#pragma once
#include "platform/handles.h"

// Window classes and windows. A class binds a name to a window procedure.
int platRegisterClass(const char* className, WindowProc proc);  // 1 ok, 0 failed

enum WindowKind : int {
    WindowKindSaver = 0,    // top-most popup owned by `parent`, covers the display
    WindowKindPreview = 1,  // child of `parent`, width x height
    WindowKindHosted = 2,   // fills `parent` and follows its size; takes no input focus, grab or cursor
};
// Creates the window and sends WM_CREATE through the class's procedure before
// returning. Returns 0 on failure.
WindowHandle platCreateWindow(const char* className, int kind, WindowHandle parent, int width, int height,
                              const char* title);
// Sends WM_DESTROY to the procedure, then removes the window. 1 ok, 0 unknown.
int platDestroyWindow(WindowHandle window);
// Outer size of any window on the display (the host of a preview).
int platGetWindowSize(WindowHandle window, int* width, int* height);  // 1 ok
// Moves and sizes the window in logical display coordinates.
int platMoveWindow(WindowHandle window, int x, int y, int width, int height);
WindowHandle platGetForegroundWindow();
// The window a screen saver host hands over without naming it on the command
// line (on X11 $XSCREENSAVER_WINDOW, else the root window); 0 none, when a
// variable that holds no window id has been reported on stderr.
WindowHandle platHostWindowFromEnvironment();
// A start that fails for whoever started the program, without a window:
// one line naming the window (when not 0).
void platReportStartError(const char* text, WindowHandle window);
WindowHandle platGetActiveWindow();

// Single instance: a full-screen saver holds a per-user lock while it runs.
// platFindSaverWindow reports whether any process holds it; platClaimSaverLock
// takes it for this process (kept until exit), 0 when another process holds
// it. A lock that cannot be used at all is said on stderr and counts as had.
int platFindSaverWindow(const char* className);
int platClaimSaverLock(const char* className);

// Message queue. platGetMessage blocks for the next message of the thread:
// posted messages first, then input, then due timers; a platform may hand a
// new timer's first tick out at once, ahead of input. Returns 0 for WM_QUIT.
int platGetMessage(WindowMessage* message);
intptr_t platDispatchMessage(const WindowMessage* message);
int platPostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void platPostQuitMessage(int exitCode);
intptr_t platDefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Window timers: WM_TIMER to the window every periodMs. Ticks never pile up:
// a late tick is delivered once and the next one follows a period later.
uintptr_t platSetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs);  // 0 failed
int platKillTimer(WindowHandle window, uintptr_t id);

// Cursor. platShowCursor keeps a display counter: shown while >= 0. It
// returns the new counter value.
int platShowCursor(int show);
int platGetCursorPos(Point32* position);  // screen coordinates
int platSetCursorPos(int x, int y);

// Display mode for this run only. 0 = changed, non-zero = refused.
int platChangeDisplayMode(int width, int height, int bitsPerPixel);
int platRestoreDisplayMode();
// Asks every window to repaint.
void platUpdateAllWindows();

// Message box with a single OK button. Texts are Shift_JIS (code page 932).
void platMessageBox(WindowHandle owner, const char* textSjis, const char* captionSjis);
