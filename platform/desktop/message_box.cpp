// Message boxes through GTK 3, with a plain stderr line when no display is
// available.
#include "platform/common/sjis.h"
#include "platform/desktop/above_saver.h"
#include "platform/windowing.h"

#include <cstdio>
#include <gtk/gtk.h>

void platMessageBox(WindowHandle owner, const char* textSjis, const char* captionSjis) {
    (void)owner;
    std::string text = sjisToUtf8(textSjis);
    std::string caption = sjisToUtf8(captionSjis);
    if (!gtk_init_check(nullptr, nullptr)) {
        fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return;
    }
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    SaverGrab grab = releaseSaverGrab();  // a box shown while the saver runs must reach the user
    if (grab.windowId) raiseAboveSaver(dialog);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
    restoreSaverGrab(grab);
}
