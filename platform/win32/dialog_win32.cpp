// Modal dialogs from the dialog resources compiled into the program. The
// portable dialog procedure sees the messages it knows; its list texts are
// Shift_JIS and go to the controls as UTF-16.
#include "platform/resources.h"
#include "platform/win32/dialog_font.h"
#include "platform/win32/dialog_placement.h"
#include "platform/win32/sjis_text.h"
#include "platform/win32/win32_api.h"

#include <commctrl.h>
#include <vector>

namespace {

// platDialogBox passes the portable procedure as the creation parameter; it is stored in the
// dialog's user slot at WM_INITDIALOG and read back for later messages.
INT_PTR CALLBACK dialogThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        centreDialog(dialog);
    }
    DialogProc proc = (DialogProc)GetWindowLongPtrW(dialog, DWLP_USER);
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, while the slot is still empty.
    if (!proc) return FALSE;
    if (message == WM_INITDIALOG) {
        // Here lParam is the procedure pointer itself, so the portable side gets 0 instead.
        INT_PTR handled = proc(fromHwnd(dialog), message, wParam, 0);
        // Runs after the procedure, so that texts and list entries set there are measured too.
        reportDialogFit(dialog);
        return handled;
    }
    if (message == WM_COMMAND || message == WM_CLOSE) return proc(fromHwnd(dialog), message, wParam, lParam);
    return FALSE;
}

}  // namespace

intptr_t platDialogBox(int templateId, WindowHandle owner, DialogProc proc, Language language) {
    InitCommonControls();
    const uint8_t* data;
    uint32_t size;
    if (!platFindResource(ResourceDialog, templateId, &data, &size)) return -1;
    // Must outlive the call below, which reads this template and returns only when the dialog has
    // ended.
    std::vector<uint8_t> shown = dialogTemplateFor(data, size, language);
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), (const DLGTEMPLATE*)shown.data(), toHwnd(owner),
                                   dialogThunk, (LPARAM)proc);
}

// The children of a dialog come in the template's order.
void platSetDialogTexts(WindowHandle dialog, const char* caption, const char* const* controlTexts, int count) {
    wchar_t text[256];
    if (caption) SetWindowTextW(toHwnd(dialog), sjisToWide(caption, text, 256));
    HWND child = GetWindow(toHwnd(dialog), GW_CHILD);
    // Stops at the shorter of texts and children; a null entry leaves its control's text alone but
    // still uses up that child.
    for (int i = 0; i < count && child; ++i, child = GetWindow(child, GW_HWNDNEXT))
        if (controlTexts[i]) SetWindowTextW(child, sjisToWide(controlTexts[i], text, 256));
}

intptr_t platSendDlgItemMessage(WindowHandle dialog, int controlId, uint32_t message, uintptr_t wParam,
                                intptr_t lParam) {
    // Only this message has its text converted; the others pass lParam through unchanged.
    if (message == CB_ADDSTRING) {
        wchar_t text[256];
        sjisToWide((const char*)lParam, text, 256);
        return SendDlgItemMessageW(toHwnd(dialog), controlId, message, wParam, (LPARAM)text);
    }
    return SendDlgItemMessageW(toHwnd(dialog), controlId, message, wParam, lParam);
}

int platEndDialog(WindowHandle dialog, intptr_t result) { return EndDialog(toHwnd(dialog), result) ? 1 : 0; }
