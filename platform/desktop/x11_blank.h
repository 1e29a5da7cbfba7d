// A black window over the whole screen, above the others and out of the
// window manager's hands, mapped at once: it blanks the screen while SDL's
// video starts, which takes longer. Shown by the launcher before the program
// is loaded, or by the program itself (x11ShowBlank).
#pragma once
#include <X11/Xlib.h>

// The window's id, mapped and flushed; 0 failed.
Window x11MapBlank(Display* display);
