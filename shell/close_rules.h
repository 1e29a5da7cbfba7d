// The input and close rules of the saver window: which input asks to close,
// and when a close request is granted.
#pragma once
#include "platform/handles.h"

intptr_t onKeyOrButton(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t onMouseMove(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t onActivateApp(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t onClose(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t onPaint(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
