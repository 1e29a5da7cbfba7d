// A private Xlib connection for what SDL has no call for: the host window of a
// preview, the active window, and noticing when a host window goes away.
#pragma once
#include "platform/handles.h"

int x11Open();  // 1 when a display is reachable
void x11Close();
WindowHandle x11ActiveWindow();
int x11WindowSize(WindowHandle window, int* width, int* height);  // outer size; 1 ok
// Creates a mapped child window of `parent`; 0 failed.
WindowHandle x11CreateChild(WindowHandle parent, int width, int height);
void x11WatchDestroy(WindowHandle window);
// 1 when a watched window has been destroyed since the last call.
int x11PollDestroyed(WindowHandle* which);
int x11ConnectionFd();
