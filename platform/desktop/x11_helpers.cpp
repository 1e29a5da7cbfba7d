#include "platform/desktop/x11_helpers.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

Display* gDisplay = nullptr;
int gLastError = 0;

// Bad window ids come from the command line: record the error, never abort.
int onXError(Display*, XErrorEvent* e) {
    gLastError = e->error_code ? e->error_code : 1;
    return 0;
}

}  // namespace

int x11Open() {
    if (gDisplay) return 1;
    gDisplay = XOpenDisplay(nullptr);
    if (!gDisplay) return 0;
    XSetErrorHandler(onXError);
    return 1;
}

void x11Close() {
    if (gDisplay) XCloseDisplay(gDisplay);
    gDisplay = nullptr;
}

WindowHandle x11ActiveWindow() {
    if (!x11Open()) return 0;
    Atom property = XInternAtom(gDisplay, "_NET_ACTIVE_WINDOW", True);
    if (property == None) return 0;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    WindowHandle result = 0;
    if (XGetWindowProperty(gDisplay, DefaultRootWindow(gDisplay), property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        result = (WindowHandle)(*(unsigned long*)data);
    if (data) XFree(data);
    return result;
}

int x11WindowSize(WindowHandle window, int* width, int* height) {
    if (!x11Open() || window == 0) return 0;
    gLastError = 0;
    XWindowAttributes attributes;
    Status ok = XGetWindowAttributes(gDisplay, (Window)window, &attributes);
    XSync(gDisplay, False);
    if (!ok || gLastError) return 0;
    *width = attributes.width + 2 * attributes.border_width;
    *height = attributes.height + 2 * attributes.border_width;
    return 1;
}

WindowHandle x11CreateChild(WindowHandle parent, int width, int height) {
    if (!x11Open() || parent == 0 || width <= 0 || height <= 0) return 0;
    gLastError = 0;
    Window child = XCreateSimpleWindow(gDisplay, (Window)parent, 0, 0, (unsigned)width, (unsigned)height, 0, 0, 0);
    XSync(gDisplay, False);
    if (gLastError || !child) return 0;
    XMapWindow(gDisplay, child);
    XSync(gDisplay, False);
    return gLastError ? 0 : (WindowHandle)child;
}

void x11WatchDestroy(WindowHandle window) {
    if (!x11Open()) return;
    XSelectInput(gDisplay, (Window)window, StructureNotifyMask);
    XFlush(gDisplay);
}

int x11PollDestroyed(WindowHandle* which) {
    if (!gDisplay) return 0;
    while (XPending(gDisplay)) {
        XEvent event;
        XNextEvent(gDisplay, &event);
        if (event.type == DestroyNotify) {
            *which = (WindowHandle)event.xdestroywindow.window;
            return 1;
        }
    }
    return 0;
}

int x11ConnectionFd() { return gDisplay ? ConnectionNumber(gDisplay) : -1; }
