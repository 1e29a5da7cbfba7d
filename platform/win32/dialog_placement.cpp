/*
 * Centres a dialog in two steps: centreDialog gathers the rectangles from the system, and
 * placeDialog turns them into a corner, clamping each axis on its own through keepInside.
 */
#include "platform/win32/dialog_placement.h"

namespace {

// The low edge is tested last, so it wins when the size exceeds the range: 900 wide in 0 to 800
// gives -100, then 0.
int keepInside(int position, int size, int low, int high) {
    if (position + size > high) position = high - size;
    if (position < low) position = low;
    return position;
}

}  // namespace

void placeDialog(ScreenRect centreOn, ScreenRect workArea, int width, int height, int* x, int* y) {
    *x = keepInside(centreOn.left + (centreOn.right - centreOn.left - width) / 2, width, workArea.left, workArea.right);
    *y = keepInside(centreOn.top + (centreOn.bottom - centreOn.top - height) / 2, height, workArea.top,
                    workArea.bottom);
}

void centreDialog(HWND dialog) {
    RECT own{};
    GetWindowRect(dialog, &own);
    HWND owner = GetWindow(dialog, GW_OWNER);
    RECT centreOn{};
    HMONITOR monitor = nullptr;
    if (owner && GetWindowRect(owner, &centreOn)) {
        monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST);
    } else {
        POINT pointer{};
        GetCursorPos(&pointer);
        monitor = MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
    }
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return;
    if (!owner) centreOn = info.rcWork;
    int x = 0, y = 0;
    placeDialog(ScreenRect{centreOn.left, centreOn.top, centreOn.right, centreOn.bottom},
                ScreenRect{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom},
                own.right - own.left, own.bottom - own.top, &x, &y);
    // Only the corner changes: the flags keep size, stacking order and activation as they are, so
    // the zero sizes are ignored.
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
