// Message boxes through the GTK module, with a plain stderr line when there
// is no display or no module.
#include "platform/common/sjis.h"
#include "platform/desktop/above_saver.h"
#include "platform/desktop/gtk_ui_loader.h"
#include "platform/windowing.h"

#include <cstdio>

void platMessageBox(WindowHandle owner, const char* textSjis, const char* captionSjis) {
    (void)owner;
    const GtkUi* ui = desktopGtkUi();
    SaverGrab grab = releaseSaverGrab();  // a box shown while the saver runs must reach the user
    int shown = ui && ui->messageBox(textSjis, captionSjis, grab.windowId != 0);
    restoreSaverGrab(grab);
    if (!shown) fprintf(stderr, "%s: %s\n", sjisToUtf8(captionSjis).c_str(), sjisToUtf8(textSjis).c_str());
}
