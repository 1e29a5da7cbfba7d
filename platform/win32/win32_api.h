// The Win32 headers together with the platform interface. Both name the same
// window messages, registry types and dialog results with the same values; the
// Win32 macros are dropped here so that the interface's names stand.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef WM_CREATE
#undef WM_DESTROY
#undef WM_PAINT
#undef WM_CLOSE
#undef WM_QUIT
#undef WM_ACTIVATEAPP
#undef WM_KEYDOWN
#undef WM_SYSKEYDOWN
#undef WM_SYSCOMMAND
#undef WM_TIMER
#undef WM_MOUSEMOVE
#undef WM_LBUTTONDOWN
#undef WM_RBUTTONDOWN
#undef WM_MBUTTONDOWN
#undef WM_MOUSEWHEEL
#undef WM_INITDIALOG
#undef WM_COMMAND
#undef BM_GETCHECK
#undef BM_SETCHECK
#undef CB_ADDSTRING
#undef CB_GETCURSEL
#undef CB_SETCURSEL
#undef IDOK
#undef IDCANCEL
#undef REG_NONE
#undef REG_SZ
#undef REG_BINARY
#undef REG_DWORD

#include "platform/dialog.h"
#include "platform/handles.h"
#include "platform/registry.h"

inline HWND toHwnd(WindowHandle window) { return (HWND)(uintptr_t)window; }
inline WindowHandle fromHwnd(HWND window) { return (WindowHandle)(uintptr_t)window; }
inline HDC toHdc(DcHandle dc) { return (HDC)dc; }
