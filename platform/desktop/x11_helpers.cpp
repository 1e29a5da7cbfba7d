/*
 * Keeps one Xlib connection in gDisplay, either adopted from outside or opened on first need, and
 * runs window, pointer and monitor requests over it. Queries and window creation open it on
 * demand; destroying, moving and polling work only on a connection that already exists. X errors
 * arrive later than the request that caused them, so functions that need a verdict clear
 * gLastError, send, call XSync and then read what onXError stored. Events wait in Xlib's queue
 * until x11PollHost takes them.
 */
#include "platform/desktop/x11_helpers.h"

#include "platform/desktop/x11_blank.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

namespace {

Display* gDisplay = nullptr;
int gLastError = 0;
// The launcher's black window, until the saver's window takes it over.
WindowHandle gEarlyBlank = 0;

// Bad window ids come from the command line: record the error, never abort.
int onXError(Display*, XErrorEvent* e) {
    // A zero code is stored as 1, because gLastError == 0 means that no error came.
    gLastError = e->error_code ? e->error_code : 1;
    return 0;
}

// X11 resource ids are 32 bits on the wire; Xlib would cut a larger number
// down to some other window.
bool fitsX11(WindowHandle window) { return window != 0 && window <= 0xFFFFFFFFull; }

}  // namespace

void x11Adopt(void* display, WindowHandle blank) {
    // The first connection wins: once one exists, the call changes nothing and `blank` is not
    // recorded either.
    if (gDisplay || !display) return;
    gDisplay = (Display*)display;
    XSetErrorHandler(onXError);
    gEarlyBlank = blank;
}

int x11Open() {
    if (gDisplay) return 1;
    gDisplay = XOpenDisplay(nullptr);
    if (!gDisplay) return 0;
    // The handler is process-wide, so it also receives errors of other Xlib connections. Xlib's
    // default one would end the process.
    XSetErrorHandler(onXError);
    return 1;
}

int x11HasEarlyBlank() { return gEarlyBlank != 0; }

void* x11Connection() { return x11Open() ? gDisplay : nullptr; }

int x11PointerPosition(int* x, int* y) {
    if (!x11Open()) return 0;
    Window root, child;
    int windowX, windowY;
    unsigned mask;
    // False means the pointer is on another screen than this root window.
    if (!XQueryPointer(gDisplay, DefaultRootWindow(gDisplay), &root, &child, x, y, &windowX, &windowY, &mask))
        return 0;
    return 1;
}

// The server destroys the windows created on this connection when it closes. A later x11Open
// connects afresh.
void x11Close() {
    if (gDisplay) XCloseDisplay(gDisplay);
    gDisplay = nullptr;
}

WindowHandle x11ActiveWindow() {
    if (!x11Open()) return 0;
    // True asks only for an existing atom; None means no client has ever named this property on
    // the server.
    Atom property = XInternAtom(gDisplay, "_NET_ACTIVE_WINDOW", True);
    if (property == None) return 0;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    WindowHandle result = 0;
    // Xlib hands format 32 items over as longs, 8 bytes each on 64-bit systems, hence the read
    // through unsigned long.
    if (XGetWindowProperty(gDisplay, DefaultRootWindow(gDisplay), property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        result = (WindowHandle)(*(unsigned long*)data);
    if (data) XFree(data);
    return result;
}

WindowHandle x11RootWindow() { return x11Open() ? (WindowHandle)DefaultRootWindow(gDisplay) : 0; }

int x11WindowSize(WindowHandle window, int* width, int* height) {
    if (!fitsX11(window) || !x11Open()) return 0;
    gLastError = 0;
    XWindowAttributes attributes;
    Status ok = XGetWindowAttributes(gDisplay, (Window)window, &attributes);
    XSync(gDisplay, False);
    // Input-only windows cannot be drawn in. The border counts on both sides: width 640 with
    // border 2 gives 644.
    if (!ok || gLastError || attributes.c_class != InputOutput) return 0;
    *width = attributes.width + 2 * attributes.border_width;
    *height = attributes.height + 2 * attributes.border_width;
    return 1;
}

WindowHandle x11CreateChild(WindowHandle parent, int x, int y, int width, int height) {
    if (!fitsX11(parent) || !x11Open() || width <= 0 || height <= 0) return 0;
    gLastError = 0;
    bool onRoot = (Window)parent == DefaultRootWindow(gDisplay);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(gDisplay, DefaultScreen(gDisplay));
    attributes.override_redirect = onRoot ? True : False;
    Window child = XCreateWindow(gDisplay, (Window)parent, x, y, (unsigned)width, (unsigned)height, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    // XCreateWindow picks the id on the client side and returns it even if the server refuses, so
    // only the round trip shows a bad parent.
    XSync(gDisplay, False);
    if (gLastError || !child) return 0;
    // Lowered before it is mapped, so that it never shows above other windows.
    if (onRoot) XLowerWindow(gDisplay, child);
    XMapWindow(gDisplay, child);
    XSync(gDisplay, False);
    return gLastError ? 0 : (WindowHandle)child;
}

WindowHandle x11ShowBlank() {
    if (gEarlyBlank) {
        WindowHandle blank = gEarlyBlank;
        // Cleared so that the window is handed out once; a later call maps a new one.
        gEarlyBlank = 0;
        return blank;
    }
    if (!x11Open()) return 0;
    return (WindowHandle)x11MapBlank(gDisplay);
}

void x11DestroyWindow(WindowHandle window) {
    if (!gDisplay || !fitsX11(window)) return;
    XDestroyWindow(gDisplay, (Window)window);
    XFlush(gDisplay);
}

void x11MoveResizeWindow(WindowHandle window, int x, int y, int width, int height) {
    if (!gDisplay || !fitsX11(window) || width <= 0 || height <= 0) return;
    XMoveResizeWindow(gDisplay, (Window)window, x, y, (unsigned)width, (unsigned)height);
    XFlush(gDisplay);
}

void x11RaiseWindow(WindowHandle window) {
    if (!fitsX11(window) || !x11Open()) return;
    XRaiseWindow(gDisplay, (Window)window);
    XFlush(gDisplay);
}

void x11WatchHost(WindowHandle window) {
    if (!fitsX11(window) || !x11Open()) return;
    // This replaces the event mask this connection had set on the window.
    XSelectInput(gDisplay, (Window)window, StructureNotifyMask);
    XFlush(gDisplay);
}

int x11PollHost(HostEvent* out) {
    if (!gDisplay) return 0;
    // XPending does not block. Events of other kinds are dropped here, and one match is returned
    // per call, so call until it gives 0.
    while (XPending(gDisplay)) {
        XEvent event;
        XNextEvent(gDisplay, &event);
        if (event.type == DestroyNotify) {
            *out = HostEvent{HostDestroyed, (WindowHandle)event.xdestroywindow.window, 0, 0};
            return 1;
        }
        // The two ids are equal when the event was selected on the window itself, not on its
        // parent.
        if (event.type == ConfigureNotify && event.xconfigure.window == event.xconfigure.event) {
            *out = HostEvent{HostResized, (WindowHandle)event.xconfigure.window, event.xconfigure.width,
                             event.xconfigure.height};
            return 1;
        }
    }
    return 0;
}

// Events already read into Xlib's queue, by an XSync for instance, do not make the descriptor
// readable; drain x11PollHost before sleeping on it.
int x11ConnectionFd() { return gDisplay ? ConnectionNumber(gDisplay) : -1; }

int x11Monitors(int (*rects)[4], int max, int* primary) {
    *primary = -1;
    if (!x11Open()) return 0;
    int eventBase, errorBase;
    if (!XRRQueryExtension(gDisplay, &eventBase, &errorBase)) return 0;
    Window root = DefaultRootWindow(gDisplay);
    RROutput primaryOutput = XRRGetOutputPrimary(gDisplay, root);
    // The Current variant returns what the server already knows, without probing the hardware
    // again.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(gDisplay, root);
    if (!resources) return 0;
    int count = 0;
    for (int i = 0; i < resources->noutput && count < max; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(gDisplay, resources, resources->outputs[i]);
        if (!output) continue;
        // A connected output that is switched off has no CRTC and is skipped.
        if (output->connection != RR_Disconnected && output->crtc != None) {
            XRRCrtcInfo* crtc = XRRGetCrtcInfo(gDisplay, resources, output->crtc);
            if (crtc && crtc->width > 0 && crtc->height > 0) {
                rects[count][0] = crtc->x;
                rects[count][1] = crtc->y;
                rects[count][2] = (int)crtc->width;
                rects[count][3] = (int)crtc->height;
                // The index is into `rects`, not the output list: with output 0 dark and output 1
                // primary, *primary becomes 0.
                if (resources->outputs[i] == primaryOutput) *primary = count;
                ++count;
            }
            if (crtc) XRRFreeCrtcInfo(crtc);
        }
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return count;
}
