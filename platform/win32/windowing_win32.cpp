// Windows, the message queue, window timers, the cursor and the display mode
// with USER32. The saver window is a top-most popup over the primary monitor
// that shows the 640 x 480 frame scaled on it (the monitor keeps its own
// mode), with a black one over each other monitor. Pointer positions reach
// the program in the screen's coordinates from the virtual screen's corner,
// never negative: a move over the black bars or another monitor counts as one
// over the picture.
#include "platform/windowing.h"

#include "platform/win32/saver_screen.h"
#include "platform/win32/sjis_text.h"
#include "platform/win32/win32_api.h"

#include <cstdio>

namespace {

constexpr int kClassNameLength = 64;

WindowProc gClassProc = nullptr;
wchar_t gClassName[kClassNameLength];
HWND gSaverWindow = nullptr;
int gCreatingSaver = 0;  // set while the saver window is being created
HANDLE gSaverLock = nullptr;
MSG gLastMessage;  // the message last fetched, handed back whole on dispatch

bool isPointerMessage(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
           message == WM_MBUTTONDOWN;
}

// A point of the window's client area, from the virtual screen's corner.
POINT fromVirtualScreenCorner(HWND window, POINT p) {
    ClientToScreen(window, &p);
    p.x -= GetSystemMetrics(SM_XVIRTUALSCREEN);
    p.y -= GetSystemMetrics(SM_YVIRTUALSCREEN);
    return p;
}

LRESULT CALLBACK classWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE && gCreatingSaver) gSaverWindow = window;
    if (!gClassProc) return DefWindowProcW(window, message, wParam, lParam);
    if (window == gSaverWindow && isPointerMessage(message)) {
        POINT p = fromVirtualScreenCorner(window, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
        lParam = MAKELPARAM(p.x, p.y);
    }
    LRESULT result = gClassProc(fromHwnd(window), message, wParam, lParam);
    // The portable paint draws without the begin and end of a paint; the
    // window is marked painted here so that the request is not repeated.
    if (message == WM_PAINT) ValidateRect(window, nullptr);
    if (message == WM_NCDESTROY && window == gSaverWindow) gSaverWindow = nullptr;
    return result;
}

void toWideName(const char* name, wchar_t* wide, int capacity) {
    int i = 0;
    for (; name[i] && i < capacity - 1; ++i) wide[i] = (unsigned char)name[i];
    wide[i] = 0;
}

}  // namespace

HWND saverScreenWindow() { return gSaverWindow; }
void setSaverScreenWindow(HWND window) { gSaverWindow = window; }

FramePlacement saverFramePlacement(HWND window) {
    // The primary monitor starts at the screen's origin, which is the
    // window's corner unless something moved the window.
    POINT primary{0, 0};
    ScreenToClient(window, &primary);
    return placeFrame(primary.x, primary.y, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), kFrameWidth,
                      kFrameHeight);
}

int platRegisterClass(const char* className, WindowProc proc) {
    toWideName(className, gClassName, kClassNameLength);
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = classWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = gClassName;
    if (!RegisterClassW(&wc)) return 0;
    gClassProc = proc;
    return 1;
}

WindowHandle platCreateWindow(const char* className, int kind, WindowHandle parent, int width, int height,
                              const char* title) {
    wchar_t name[kClassNameLength];
    toWideName(className, name, kClassNameLength);
    wchar_t caption[128];
    sjisToWide(title, caption, 128);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND window = nullptr;
    if (kind == WindowKindPreview) {
        window = CreateWindowExW(0, name, caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                 width, height, toHwnd(parent), nullptr, instance, nullptr);
    } else {
        // The frame shows on the primary monitor, whose corner is the screen's
        // origin; the other monitors get black windows of their own.
        gCreatingSaver = 1;
        window = CreateWindowExW(WS_EX_TOPMOST, name, caption, WS_POPUP | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), toHwnd(parent), nullptr,
                                 instance, nullptr);
        gCreatingSaver = 0;
        if (window) coverOtherMonitors(window);
        else gSaverWindow = nullptr;
    }
    return fromHwnd(window);
}

int platDestroyWindow(WindowHandle window) { return DestroyWindow(toHwnd(window)) ? 1 : 0; }

int platGetWindowSize(WindowHandle window, int* width, int* height) {
    RECT r;
    if (!GetWindowRect(toHwnd(window), &r)) return 0;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return 1;
}

int platMoveWindow(WindowHandle window, int x, int y, int width, int height) {
    HWND w = toHwnd(window);
    // The saver window stands for a whole 640 x 480 display: it keeps covering
    // the real screen and scales the frame.
    if (w == gSaverWindow) return IsWindow(w) ? 1 : 0;
    return MoveWindow(w, x, y, width, height, TRUE) ? 1 : 0;
}

WindowHandle platGetForegroundWindow() { return fromHwnd(GetForegroundWindow()); }
// No host hands a window over through the environment here.
WindowHandle platHostWindowFromEnvironment() { return 0; }
void platReportStartError(const char* text, WindowHandle window) {
    if (window) fprintf(stderr, "snowlark: window 0x%llx: %s\n", (unsigned long long)window, text);
    else fprintf(stderr, "snowlark: %s\n", text);
}
WindowHandle platGetActiveWindow() { return fromHwnd(GetActiveWindow()); }

int platFindSaverWindow(const char* className) {
    wchar_t name[kClassNameLength];
    toWideName(className, name, kClassNameLength);
    return FindWindowW(name, nullptr) != nullptr;
}

int platClaimSaverLock(const char* className) {
    if (gSaverLock) return 1;
    // One saver per user session: the lock is a named mutex in the session's
    // namespace, held until the process ends.
    wchar_t name[kClassNameLength + 16] = L"Local\\";
    toWideName(className, name + 6, kClassNameLength);
    HANDLE lock = CreateMutexW(nullptr, TRUE, name);
    if (!lock) return 0;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(lock);
        return 0;
    }
    gSaverLock = lock;
    return 1;
}

int platGetMessage(WindowMessage* message) {
    BOOL got = GetMessageW(&gLastMessage, nullptr, 0, 0);
    if (got == -1) {
        gLastMessage = MSG{};
        gLastMessage.message = WM_QUIT;
    }
    message->window = fromHwnd(gLastMessage.hwnd);
    message->message = gLastMessage.message;
    message->wParam = gLastMessage.wParam;
    message->lParam = gLastMessage.lParam;
    return got > 0 ? 1 : 0;
}

intptr_t platDispatchMessage(const WindowMessage* message) {
    MSG msg = gLastMessage;
    if (msg.hwnd != toHwnd(message->window) || msg.message != message->message || msg.wParam != message->wParam ||
        msg.lParam != message->lParam) {
        msg = MSG{};
        msg.hwnd = toHwnd(message->window);
        msg.message = message->message;
        msg.wParam = message->wParam;
        msg.lParam = message->lParam;
    }
    TranslateMessage(&msg);
    return DispatchMessageW(&msg);
}

int platPostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return PostMessageW(toHwnd(window), message, wParam, lParam) ? 1 : 0;
}

void platPostQuitMessage(int exitCode) { PostQuitMessage(exitCode); }

intptr_t platDefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefWindowProcW(toHwnd(window), message, wParam, lParam);
}

uintptr_t platSetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
    return SetTimer(toHwnd(window), id, periodMs, nullptr);
}

int platKillTimer(WindowHandle window, uintptr_t id) { return KillTimer(toHwnd(window), id) ? 1 : 0; }

int platShowCursor(int show) { return ShowCursor(show ? TRUE : FALSE); }

// While the saver window is up, positions are from the virtual screen's
// corner, as its mouse messages carry them: never negative, whichever monitor
// is left of or above the primary one.
int platGetCursorPos(Point32* position) {
    POINT p;
    if (!GetCursorPos(&p)) return 0;
    if (gSaverWindow) {
        p.x -= GetSystemMetrics(SM_XVIRTUALSCREEN);
        p.y -= GetSystemMetrics(SM_YVIRTUALSCREEN);
    }
    *position = Point32{p.x, p.y};
    return 1;
}

int platSetCursorPos(int x, int y) {
    POINT p{x, y};
    if (gSaverWindow) {
        p.x += GetSystemMetrics(SM_XVIRTUALSCREEN);
        p.y += GetSystemMetrics(SM_YVIRTUALSCREEN);
    }
    return SetCursorPos(p.x, p.y) ? 1 : 0;
}

// The frame is scaled to the monitor instead of switching the monitor's mode,
// which on a flat panel means a blurred picture and rearranged windows.
int platChangeDisplayMode(int width, int height, int bitsPerPixel) {
    return (width == kFrameWidth && height == kFrameHeight && bitsPerPixel == 16) ? 0 : 1;
}

int platRestoreDisplayMode() { return 0; }

void platUpdateAllWindows() { RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN); }

