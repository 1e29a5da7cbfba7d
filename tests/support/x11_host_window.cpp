// A plain X11 window standing in for a preview's host: prints its id, lives
// until its standard input closes, then destroys the window. With a third
// argument "active" it is named the active window, as a window manager does.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    int width = argc > 1 ? atoi(argv[1]) : 152;
    int height = argc > 2 ? atoi(argv[2]) : 112;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 20, 20, (unsigned)width,
                                        (unsigned)height, 0, 0, WhitePixel(display, DefaultScreen(display)));
    XMapWindow(display, window);
    if (argc > 3 && !strcmp(argv[3], "active")) {
        Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        XChangeProperty(display, DefaultRootWindow(display), active, XA_WINDOW, 32, PropModeReplace,
                        (unsigned char*)&window, 1);
    }
    XSync(display, False);
    printf("%lu\n", (unsigned long)window);
    fflush(stdout);
    char buffer[64];
    while (read(0, buffer, sizeof buffer) > 0) {
    }
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
