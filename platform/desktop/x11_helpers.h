// A private Xlib connection for what SDL has no call for: host windows handed
// over on the command line (their size, whether they exist, when they go away
// or change size) and the active window.
#pragma once
#include "platform/handles.h"

int x11Open();  // 1 when a display is reachable
// The connection the launcher opened, and the black window it mapped on it
// (0 none), taken over before anything else opens one: x11ShowBlank hands
// that window out instead of making one.
void x11Adopt(void* display, WindowHandle blank);
void x11Close();
// The launcher's black window is there to be taken.
int x11HasEarlyBlank();
// The private connection (Display*), nullptr without a display.
void* x11Connection();
// The pointer's place on the screen. 1 ok.
int x11PointerPosition(int* x, int* y);
WindowHandle x11ActiveWindow();
WindowHandle x11RootWindow();  // 0 without a display
// Outer size of a window we may draw in: it exists, has an X11 id (32 bits)
// and is not input-only. 1 ok.
int x11WindowSize(WindowHandle window, int* width, int* height);
// Creates a mapped child window of `parent`; 0 failed. A child of the root
// window keeps below every other window and out of the window manager's
// hands, as a picture drawn on the root would.
WindowHandle x11CreateChild(WindowHandle parent, int x, int y, int width, int height);
// The black window of x11_blank.h, mapped at once. 0 failed.
WindowHandle x11ShowBlank();
void x11DestroyWindow(WindowHandle window);
void x11MoveResizeWindow(WindowHandle window, int x, int y, int width, int height);
// Puts the window on top without touching the input focus.
void x11RaiseWindow(WindowHandle window);
// Reports destruction and size changes of the window from now on.
void x11WatchHost(WindowHandle window);

enum HostEventKind : int {
    HostDestroyed = 1,
    HostResized = 2,
};
struct HostEvent {
    int kind;
    WindowHandle window;
    int width, height;  // HostResized: the new inner size
};
// 1 when an event of a watched window was taken.
int x11PollHost(HostEvent* event);
int x11ConnectionFd();
// The lit monitors as the server has them now (SDL keeps the modes it saw at
// start): up to `max` rectangles (x, y, width, height each). Returns their
// count, 0 without RandR; *primary is the index of the primary one, or -1.
int x11Monitors(int (*rects)[4], int max, int* primary);
