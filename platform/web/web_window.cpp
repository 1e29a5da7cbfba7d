// The page's window: the canvas is the one saver window. Its procedure gets
// the messages the page's loop takes from the queue; its timer is a deadline
// that loop follows; a presented frame is the back buffer itself, which the
// loop copies to the canvas.
#include "platform/common/headless/presented_frame.h"
#include "platform/common/posted_queue.h"
#include "platform/common/sjis.h"
#include "platform/gdi.h"
#include "platform/web/web_platform.h"
#include "platform/windowing.h"
#include "render/screen_geometry.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr WindowHandle kPage = 1;    // the page itself: the host of the window
constexpr WindowHandle kCanvas = 2;  // the saver window drawn on the canvas

WindowProc gProc = nullptr;
WindowHandle gWindow = 0;
posted::Queue gQueue = {};

uintptr_t gTimerId = 0;
uint32_t gTimerPeriodMs = 0;
int64_t gTimerDueMs = 0;

int gCursorCounter = 0;
Point32 gCursor = {0, 0};

}  // namespace

namespace web {

WindowHandle saverWindow() { return gWindow; }

int frameTimerDue(int64_t* dueMs, uintptr_t* id) {
    if (!gTimerPeriodMs || !gWindow) return 0;
    *dueMs = gTimerDueMs;
    *id = gTimerId;
    return 1;
}

void frameTimerDueNow() { gTimerDueMs = stepped::nowMs(); }

void frameTimerDelivered(int64_t nowMs) {
    if (!gTimerPeriodMs) return;
    while (gTimerDueMs <= nowMs) gTimerDueMs += gTimerPeriodMs;
}

int presentedFrame(const uint16_t** bits, int* width, int* height) { return presented::frame(bits, width, height); }

int takePosted(WindowMessage* message) { return posted::take(&gQueue, message); }
int quitPosted() { return gQueue.quitPosted; }
int cursorShown() { return gCursorCounter >= 0; }
void setCursorPos(int x, int y) { gCursor = Point32{x, y}; }

}  // namespace web

// ---- the one window ----
int platRegisterClass(const char* className, WindowProc proc) {
    (void)className;
    gProc = proc;
    return proc != nullptr;
}
WindowHandle platCreateWindow(const char* className, int kind, WindowHandle parent, int width, int height,
                              const char* title) {
    (void)className;
    (void)kind;
    (void)parent;
    (void)width;
    (void)height;
    (void)title;
    if (!gProc || gWindow) return 0;
    gWindow = kCanvas;
    gProc(gWindow, WM_CREATE, 0, 0);
    return gWindow;
}
int platDestroyWindow(WindowHandle window) {
    if (!window || window != gWindow) return 0;
    gProc(window, WM_DESTROY, 0, 0);
    posted::dropWindow(&gQueue, window);
    gWindow = 0;
    gTimerPeriodMs = 0;
    return 1;
}
// The page is the host: the scene keeps its 640 x 480 and the canvas scales it.
int platGetWindowSize(WindowHandle window, int* width, int* height) {
    if (window != kPage && window != kCanvas) return 0;
    *width = kScreenWidth;
    *height = kScreenHeight;
    return 1;
}
int platMoveWindow(WindowHandle window, int x, int y, int width, int height) {
    (void)x;
    (void)y;
    (void)width;
    (void)height;
    return window == gWindow;
}
WindowHandle platGetForegroundWindow() { return gWindow; }
WindowHandle platHostWindowFromEnvironment() { return kPage; }
void platReportStartError(const char* text, WindowHandle window) {
    (void)window;
    fprintf(stderr, "snowlark: %s\n", text);
}
WindowHandle platGetActiveWindow() { return gWindow; }
// ---- messages: the page's loop takes them; nothing here waits ----
int platGetMessage(WindowMessage* message) {
    if (web::takePosted(message)) return 1;
    if (posted::takeQuit(&gQueue, message)) return 0;
    *message = WindowMessage{0, 0, 0, 0};
    return 1;
}
intptr_t platDispatchMessage(const WindowMessage* message) {
    if (!gProc || !message->window || message->window != gWindow) return 0;
    return gProc(message->window, message->message, message->wParam, message->lParam);
}
int platPostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!window || window != gWindow) return 0;
    posted::push(&gQueue, WindowMessage{window, message, wParam, lParam});
    return 1;
}
void platPostQuitMessage(int exitCode) { posted::postQuit(&gQueue, exitCode); }

// ---- the window timer: a deadline the page's loop follows ----
uintptr_t platSetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
    if (!window || window != gWindow || periodMs == 0) return 0;
    gTimerId = id ? id : 1;
    gTimerPeriodMs = periodMs;
    gTimerDueMs = stepped::nowMs() + periodMs;
    return gTimerId;
}
int platKillTimer(WindowHandle window, uintptr_t id) {
    (void)window;
    (void)id;
    gTimerPeriodMs = 0;
    return 1;
}

// ---- the pointer: hidden by the page while the counter is below 0 ----
int platShowCursor(int show) {
    gCursorCounter += show ? 1 : -1;
    return gCursorCounter;
}
int platGetCursorPos(Point32* position) {
    *position = gCursor;
    return 1;
}
int platSetCursorPos(int x, int y) {
    gCursor = Point32{x, y};
    return 1;
}
// A page cannot change the display: the canvas is scaled instead.
int platChangeDisplayMode(int width, int height, int bitsPerPixel) {
    (void)width;
    (void)height;
    (void)bitsPerPixel;
    return 1;
}

void platMessageBox(WindowHandle owner, const char* textSjis, const char* captionSjis) {
    (void)owner;
    fprintf(stderr, "snowlark: %s: %s\n", sjisToUtf8(captionSjis).c_str(), sjisToUtf8(textSjis).c_str());
}
