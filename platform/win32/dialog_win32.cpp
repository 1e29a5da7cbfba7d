// Modal dialogs from the dialog resources compiled into the program. The
// portable dialog procedure sees the messages it knows; its list texts are
// Shift_JIS and go to the controls as UTF-16.
#include "platform/win32/dialog_placement.h"
#include "platform/win32/sjis_text.h"
#include "platform/win32/win32_api.h"

#include <commctrl.h>

namespace {

INT_PTR CALLBACK dialogThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        centreDialog(dialog);
    }
    DialogProc proc = (DialogProc)GetWindowLongPtrW(dialog, DWLP_USER);
    if (!proc) return FALSE;
    if (message == WM_INITDIALOG) return proc(fromHwnd(dialog), message, wParam, 0);
    if (message == WM_COMMAND || message == WM_CLOSE) return proc(fromHwnd(dialog), message, wParam, lParam);
    return FALSE;
}

}  // namespace

intptr_t platDialogBox(int templateId, WindowHandle owner, DialogProc proc) {
    InitCommonControls();
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), toHwnd(owner), dialogThunk,
                           (LPARAM)proc);
}

intptr_t platSendDlgItemMessage(WindowHandle dialog, int controlId, uint32_t message, uintptr_t wParam,
                                intptr_t lParam) {
    if (message == CB_ADDSTRING) {
        wchar_t text[256];
        sjisToWide((const char*)lParam, text, 256);
        return SendDlgItemMessageW(toHwnd(dialog), controlId, message, wParam, (LPARAM)text);
    }
    return SendDlgItemMessageW(toHwnd(dialog), controlId, message, wParam, lParam);
}

int platEndDialog(WindowHandle dialog, intptr_t result) { return EndDialog(toHwnd(dialog), result) ? 1 : 0; }
