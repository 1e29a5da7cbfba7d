// The window of the recorder is only a record: the scene's one window exists
// as a handle, its frame timer is a period that the recorder's loop follows,
// and a presented frame is the back buffer itself, kept for the outputs.
// There is no cursor, no display mode, no input and no message queue.
#include "platform/common/memory_gdi.h"
#include "platform/common/sjis.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/library.h"
#include "platform/log_files.h"
#include "platform/record/record_platform.h"
#include "platform/windowing.h"

#include <cstdio>

namespace {

uint32_t gTimerPeriodMs = 0;
const uint16_t* gPresented = nullptr;
int gPresentedWidth = 0;
int gPresentedHeight = 0;

}  // namespace

namespace record {

uint32_t frameTimerPeriodMs() { return gTimerPeriodMs; }

int presentedFrame(const uint16_t** bits, int* width, int* height) {
    if (!gPresented) return 0;
    *bits = gPresented;
    *width = gPresentedWidth;
    *height = gPresentedHeight;
    return 1;
}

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
int platFindSaverWindow(const char* className) {
    (void)className;
    return 0;
}
int platClaimSaverLock(const char* className) {
    (void)className;
    return 1;
}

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
intptr_t platDefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)window;
    (void)message;
    (void)wParam;
    (void)lParam;
    return 0;
}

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
int platRestoreDisplayMode() { return 0; }
void platUpdateAllWindows() {}

// A failure the scene reports goes to the terminal.
void platMessageBox(WindowHandle owner, const char* textSjis, const char* captionSjis) {
    (void)owner;
    fprintf(stderr, "snowlark-record: %s: %s\n", sjisToUtf8(captionSjis).c_str(), sjisToUtf8(textSjis).c_str());
}

// ---- drawing: the rest is shared with the desktop (common/memory_gdi_calls.cpp) ----
DcHandle platGetWindowDc(WindowHandle window) { return memgdi::createContext(memgdi::DcWindow, window); }
void platDeleteBitmap(BitmapHandle bitmap) {
    // A released back buffer is no frame to write any more.
    memgdi::Section* section = memgdi::section(bitmap);
    if (section && section->pixels == gPresented) gPresented = nullptr;
    memgdi::deleteSection(bitmap);
}

// The frame is the back buffer's memory as it stands: the recorder writes it
// before the next frame is composed, so nothing is copied.
void platPresent(DcHandle windowDc, DcHandle source, int width, int height) {
    (void)windowDc;
    uint16_t* bits;
    int w, h;
    if (!memgdi::pixels(source, &bits, &w, &h) || w != width || h != height) return;
    gPresented = bits;
    gPresentedWidth = w;
    gPresentedHeight = h;
}
void platStretchToWindow(DcHandle windowDc, DcHandle source, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    (void)windowDc;
    (void)source;
    (void)srcWidth;
    (void)srcHeight;
    (void)dstWidth;
    (void)dstHeight;
}

// ---- what only the other modes use: dialogs, components, the error log ----
intptr_t platDialogBox(int templateId, WindowHandle owner, DialogProc proc, Language language) {
    (void)language;
    (void)templateId;
    (void)owner;
    (void)proc;
    return -1;
}
void platSetDialogTexts(WindowHandle dialog, const char* caption, const char* const* controlTexts, int count) {
    (void)dialog;
    (void)caption;
    (void)controlTexts;
    (void)count;
}
intptr_t platSendDlgItemMessage(WindowHandle dialog, int controlId, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)dialog;
    (void)controlId;
    (void)message;
    (void)wParam;
    (void)lParam;
    return 0;
}
int platEndDialog(WindowHandle dialog, intptr_t result) {
    (void)dialog;
    (void)result;
    return 0;
}
LibraryHandle platLoadLibrary(const char* name) {
    (void)name;
    return 0;
}
void* platGetProcAddress(LibraryHandle library, const char* functionName) {
    (void)library;
    (void)functionName;
    return nullptr;
}
void platFreeLibrary(LibraryHandle library) { (void)library; }
// The recorder writes only the files it was asked for: no error log.
intptr_t platLogCreate(const char* folder, const char* fileName) {
    (void)folder;
    (void)fileName;
    return 0;
}
void platLogWrite(intptr_t file, const void* bytes, uint32_t length) {
    (void)file;
    (void)bytes;
    (void)length;
}
void platLogClose(intptr_t file) { (void)file; }
