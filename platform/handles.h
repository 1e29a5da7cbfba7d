// Handle types and message numbers shared by the portable code and the
// platform layer. The shapes follow the classic window-system effects the
// saver relies on (windows, messages, device contexts, bitmaps) so that the
// layer maps one to one onto a desktop toolkit or a test script.
#pragma once
#include <cstdint>

using WindowHandle = uint64_t;   // 0 = none; on X11 the window id
using DcHandle = uintptr_t;      // 0 = none
using BitmapHandle = uintptr_t;  // 0 = none
using InstanceHandle = uintptr_t;

struct Point32 {
    int32_t x;
    int32_t y;
};

// Window messages. Values are this project's own; only their meaning matters.
enum : uint32_t {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ACTIVATEAPP = 0x001C,
    WM_KEYDOWN = 0x0100,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_RBUTTONDOWN = 0x0204,
    WM_MBUTTONDOWN = 0x0207,
    WM_MOUSEWHEEL = 0x020A,
};

struct WindowMessage {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// lParam of mouse messages: x in the low 16 bits, y in the high 16 bits.
inline intptr_t makePointParam(int x, int y) {
    return (intptr_t)(((uint32_t)(y & 0xFFFF) << 16) | (uint32_t)(x & 0xFFFF));
}
