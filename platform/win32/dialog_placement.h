// Where a dialog opens: centred on its owner window when it has one, else on
// the work area of the monitor with the pointer, and moved back inside that
// work area where it would stand out of it.
#pragma once
#include "platform/win32/win32_api.h"

struct ScreenRect {
    int left, top, right, bottom;
};

// The top-left corner of a dialog of `width` x `height` centred on
// `centreOn` and kept inside `workArea` (its top-left corner wins where the
// dialog is larger than the work area).
void placeDialog(ScreenRect centreOn, ScreenRect workArea, int width, int height, int* x, int* y);

// Moves a dialog being opened to where placeDialog puts it.
void centreDialog(HWND dialog);
