// The black windows over the monitors other than the primary one. Each covers
// exactly one monitor: a window manager (Wine on X11 hands every activated or
// full-screen window to it) makes such a window full screen on the monitor it
// is on and leaves it there, where a manager that does not span full-screen
// windows moves a single window over several monitors onto one of them. The
// covers never take the activation; the pointer's moves and the clicks over
// them reach the saver window as if they had happened over it.
#include "platform/win32/saver_screen.h"

namespace {

constexpr wchar_t kCoverClass[] = L"SnowlarkMonitorCover";

bool isInput(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
           message == WM_MBUTTONDOWN || message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

LRESULT CALLBACK coverProc(HWND cover, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND saver = GetWindow(cover, GW_OWNER);
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (saver && isInput(message)) {
        if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) {
            POINT p{(short)LOWORD(lParam), (short)HIWORD(lParam)};
            MapWindowPoints(cover, saver, &p, 1);
            lParam = MAKELPARAM(p.x, p.y);
        }
        return SendMessageW(saver, message, wParam, lParam);
    }
    return DefWindowProcW(cover, message, wParam, lParam);
}

BOOL CALLBACK coverMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM saver) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info) || (info.dwFlags & MONITORINFOF_PRIMARY)) return TRUE;
    const RECT& r = info.rcMonitor;
    // Owned by the saver window: above it, gone with it, off the taskbar.
    HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kCoverClass, L"", WS_POPUP, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, (HWND)saver, nullptr, GetModuleHandleW(nullptr),
                                 nullptr);
    if (cover) ShowWindow(cover, SW_SHOWNOACTIVATE);
    return TRUE;
}

}  // namespace

void coverOtherMonitors(HWND saver) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = coverProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = kCoverClass;
    RegisterClassW(&wc);  // fails harmlessly when registered before
    EnumDisplayMonitors(nullptr, nullptr, coverMonitor, (LPARAM)saver);
}
