// Modal dialogs, shown by the GTK module.
#include "platform/desktop/gtk_ui_loader.h"
#include "platform/dialog.h"
#include "platform/resources.h"

#include <cstdio>

// Looks the template up and hands its raw bytes to the GTK module, returning what the module's
// dialog returns. It is also -1 when the template is not found or the module is absent; only the
// absent module is reported here.
intptr_t platDialogBox(int templateId, WindowHandle owner, DialogProc proc, Language language) {
    (void)owner;  // only the system settings of Windows name an owner (/c:HWND)
    const uint8_t* data;
    uint32_t size;
    if (!platFindResource(ResourceDialog, templateId, &data, &size)) return -1;
    const GtkUi* ui = desktopGtkUi();
    intptr_t result = ui ? ui->dialogBox(data, size, proc, language) : -1;
    if (!ui) fprintf(stderr, "snowlark: no dialog without the GTK module\n");
    return result;
}

// Without the module the answer is 0, which for CB_ADDSTRING or CB_GETCURSEL also reads as the
// first entry.
intptr_t platSendDlgItemMessage(WindowHandle dialog, int controlId, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const GtkUi* ui = desktopGtkUi();
    return ui ? ui->sendDlgItemMessage(dialog, controlId, message, wParam, lParam) : 0;
}

int platEndDialog(WindowHandle dialog, intptr_t result) {
    const GtkUi* ui = desktopGtkUi();
    return ui ? ui->endDialog(dialog, result) : 0;
}

void platSetDialogTexts(WindowHandle dialog, const char* caption, const char* const* controlTexts, int count) {
    const GtkUi* ui = desktopGtkUi();
    if (ui) ui->setDialogTexts(dialog, caption, controlTexts, count);
}
