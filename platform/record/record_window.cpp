// The window of the recorder is only a record: the scene's one window exists
// as a handle, its frame timer is a period that the recorder's loop follows,
// and a presented frame is the back buffer itself, kept for the outputs.
// There is no cursor, no display mode, no input and no message queue.
#include "platform/common/headless/presented_frame.h"
#include "platform/common/sjis.h"
#include "platform/gdi.h"
#include "platform/record/record_platform.h"
#include "platform/windowing.h"

#include <cstdio>

namespace {

uint32_t gTimerPeriodMs = 0;

}  // namespace

namespace record {

uint32_t frameTimerPeriodMs() { return gTimerPeriodMs; }

int presentedFrame(const uint16_t** bits, int* width, int* height) { return presented::frame(bits, width, height); }

}  // namespace record

// ---- windows: the recorder hands the scene its window itself ----
int platRegisterClass(const char* className, WindowProc proc) {
    (void)className;
    (void)proc;
    return 0;
}
WindowHandle platCreateWindow(const char* className, int kind, WindowHandle parent, int width, int height,
                              const char* title) {
    (void)className;
    (void)kind;
    (void)parent;
    (void)width;
    (void)height;
    (void)title;
    return 0;
}
int platDestroyWindow(WindowHandle window) {
    (void)window;
    return 0;
}
int platGetWindowSize(WindowHandle window, int* width, int* height) {
    (void)window;
    (void)width;
    (void)height;
    return 0;
}
int platMoveWindow(WindowHandle window, int x, int y, int width, int height) {
    (void)window;
    (void)x;
    (void)y;
    (void)width;
    (void)height;
    return 1;
}
WindowHandle platGetForegroundWindow() { return 0; }
WindowHandle platHostWindowFromEnvironment() { return 0; }
void platReportStartError(const char* text, WindowHandle window) {
    (void)window;
    fprintf(stderr, "snowlark-record: %s\n", text);
}
WindowHandle platGetActiveWindow() { return 0; }

// ---- messages: none arrive ----
int platGetMessage(WindowMessage* message) {
    *message = WindowMessage{0, WM_QUIT, 0, 0};
    return 0;
}
intptr_t platDispatchMessage(const WindowMessage* message) {
    (void)message;
    return 0;
}
int platPostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)window;
    (void)message;
    (void)wParam;
    (void)lParam;
    return 0;
}
void platPostQuitMessage(int exitCode) { (void)exitCode; }

// ---- the frame timer: its period drives the recorder's loop ----
uintptr_t platSetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
    (void)window;
    gTimerPeriodMs = periodMs;
    return id ? id : 1;
}
int platKillTimer(WindowHandle window, uintptr_t id) {
    (void)window;
    (void)id;
    gTimerPeriodMs = 0;
    return 1;
}

// ---- cursor and display: nothing to change ----
int platShowCursor(int show) { return show ? 0 : -1; }
int platGetCursorPos(Point32* position) {
    *position = Point32{0, 0};
    return 1;
}
int platSetCursorPos(int x, int y) {
    (void)x;
    (void)y;
    return 1;
}
int platChangeDisplayMode(int width, int height, int bitsPerPixel) {
    (void)width;
    (void)height;
    (void)bitsPerPixel;
    return 0;
}

// A failure the scene reports goes to the terminal.
void platMessageBox(WindowHandle owner, const char* textSjis, const char* captionSjis) {
    (void)owner;
    fprintf(stderr, "snowlark-record: %s: %s\n", sjisToUtf8(captionSjis).c_str(), sjisToUtf8(textSjis).c_str());
}
