#include "platform/desktop/x11_blank.h"

Window x11MapBlank(Display* display) {
    Window root = DefaultRootWindow(display);
    int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.override_redirect = True;
    Window blank = XCreateWindow(display, root, 0, 0, (unsigned)DisplayWidth(display, screen),
                                 (unsigned)DisplayHeight(display, screen), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    if (!blank) return 0;
    XMapRaised(display, blank);
    XFlush(display);
    return blank;
}
