#include "platform/desktop/x11_blank.h"

#include <poll.h>

namespace {

// Until the server reports the window mapped, or a tenth of a second: the
// caller goes on to hard work next, and on a busy machine the server gets
// its turn sooner while the caller waits than while it computes.
void waitUntilMapped(Display* display, Window window) {
    for (int waited = 0; waited < 100;) {
        XEvent event;
        if (XCheckTypedWindowEvent(display, window, MapNotify, &event)) return;
        struct pollfd readable = {ConnectionNumber(display), POLLIN, 0};
        if (poll(&readable, 1, 1) == 0) waited++;
        else if (!XPending(display) && !(readable.revents & POLLIN)) return;  // the connection broke
    }
}

}  // namespace

Window x11MapBlank(Display* display) {
    Window root = DefaultRootWindow(display);
    int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.override_redirect = True;
    attributes.event_mask = StructureNotifyMask;
    Window blank = XCreateWindow(display, root, 0, 0, (unsigned)DisplayWidth(display, screen),
                                 (unsigned)DisplayHeight(display, screen), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    if (!blank) return 0;
    XMapRaised(display, blank);
    XFlush(display);
    waitUntilMapped(display, blank);
    // Nothing more of it is wanted on this connection.
    XSelectInput(display, blank, NoEventMask);
    XFlush(display);
    return blank;
}
