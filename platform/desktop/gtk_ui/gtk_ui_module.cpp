// The module's entry, its message box, the stop signal's watch and the pump
// that keeps the saver's frames going behind another loop.
#include "platform/common/sjis.h"
#include "platform/desktop/gtk_ui/dialog_gtk.h"
#include "platform/desktop/gtk_ui/gtk_ui.h"
#include "platform/desktop/gtk_ui/raise_above_saver.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

namespace {

const GtkUiHost* gHost = nullptr;

int messageBox(const char* textSjis, const char* captionSjis, int raiseAbove) {
    if (!gtk_init_check(nullptr, nullptr)) return 0;
    std::string text = sjisToUtf8(textSjis);
    std::string caption = sjisToUtf8(captionSjis);
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    if (raiseAbove) raiseAboveSaver(dialog);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
    return 1;
}

// Runs in the other loop once per frame period: the saver's queue is served
// up to and including its next frame tick, so frames go on behind it and
// close requests reach the window procedure, as a modal dialog of the
// classic window system dispatches the thread's messages. Called a period
// after the last tick, the next one is due, so the call hardly ever waits.
gboolean pumpSaverMessages(gpointer) {
    WindowMessage message;
    do {
        if (!gHost->getMessage(&message)) return G_SOURCE_REMOVE;  // the quit stays pending for the main loop
        gHost->dispatchMessage(&message);
    } while (message.message != WM_TIMER);
    return G_SOURCE_CONTINUE;
}

unsigned startPump(unsigned periodMs) {
    // Below the other loop's own input and drawing.
    return g_timeout_add_full(G_PRIORITY_LOW, periodMs, pumpSaverMessages, nullptr, nullptr);
}

void stopPump(unsigned id) {
    GSource* source = g_main_context_find_source_by_id(nullptr, id);
    if (source && !g_source_is_destroyed(source)) g_source_remove(id);
}

gboolean onStopPipeReadable(gint, GIOCondition, gpointer) {
    gHost->stopPipeReadable();
    return G_SOURCE_CONTINUE;
}

const GtkUi kGtkUi = {messageBox, dialogGtkBox, dialogGtkSendItemMessage, dialogGtkEnd, startPump, stopPump,
                      dialogGtkSetTexts};

}  // namespace

extern "C" __attribute__((visibility("default"))) const GtkUi* snowlarkGtkUiOpen(const GtkUiHost* host) {
    if (gHost) return &kGtkUi;
    gHost = host;
    dialogGtkSetResources(host->findResource);
    // Every GTK loop (a message box, the dialog, a component's prompt) wakes
    // on a stop signal through this watch on the default main context.
    if (host->stopPipe >= 0) g_unix_fd_add(host->stopPipe, G_IO_IN, onStopPipeReadable, nullptr);
    return &kGtkUi;
}
