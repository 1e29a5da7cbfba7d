// Modal dialogs built from a dialog template resource, driven by a dialog
// procedure of the portable code through control messages.
#pragma once
#include "platform/handles.h"
#include "texts/texts.h"

enum : uint32_t {
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
    CB_ADDSTRING = 0x0143,
    CB_GETCURSEL = 0x0147,
    CB_SETCURSEL = 0x014E,
};

enum : int {
    IDOK = 1,
    IDCANCEL = 2,
};

// Returns TRUE (1) when it handled the message, FALSE (0) otherwise.
using DialogProc = intptr_t (*)(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Shows dialog resource `templateId` and runs it until the procedure calls
// platEndDialog; returns the result given there, or -1 when the dialog could
// not be made. The procedure gets WM_INITDIALOG first, WM_COMMAND with the
// control id in the low 16 bits of wParam for the push buttons (Return is
// IDOK, Escape IDCANCEL), and WM_CLOSE for the close box.
// The language picks the dialog's font: the platform's own dialog font for
// English, a Japanese face for Japanese.
intptr_t platDialogBox(int templateId, WindowHandle owner, DialogProc proc, Language language);
// Sets the dialog's caption and the texts (Shift_JIS) of its controls in the
// template's order, from WM_INITDIALOG; a null text leaves its control as it is.
void platSetDialogTexts(WindowHandle dialog, const char* caption, const char* const* controlTexts, int count);
// CB_ADDSTRING (lParam: Shift_JIS text), CB_SETCURSEL (wParam: index),
// CB_GETCURSEL (result: index, -1 none), BM_SETCHECK (wParam: 0 or 1),
// BM_GETCHECK (result: 0 or 1) to the control `controlId` of the dialog.
intptr_t platSendDlgItemMessage(WindowHandle dialog, int controlId, uint32_t message, uintptr_t wParam, intptr_t lParam);
int platEndDialog(WindowHandle dialog, intptr_t result);
