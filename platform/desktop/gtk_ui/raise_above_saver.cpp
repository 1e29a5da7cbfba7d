#include "platform/desktop/gtk_ui/raise_above_saver.h"

namespace {

gboolean grabWhenMapped(GtkWidget* window, GdkEvent*, gpointer) {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window));
    // The saver's grab may take a moment to go away on the server.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (gdk_seat_grab(seat, gtk_widget_get_window(window), GDK_SEAT_CAPABILITY_ALL, TRUE, nullptr, nullptr,
                          nullptr, nullptr) == GDK_GRAB_SUCCESS)
            break;
        g_usleep(20000);
    }
    // No window manager tells an unmanaged window that it has the focus.
    GdkEvent* focus = gdk_event_new(GDK_FOCUS_CHANGE);
    focus->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    focus->focus_change.send_event = TRUE;
    focus->focus_change.in = TRUE;
    gtk_widget_send_focus_change(window, focus);
    gdk_event_free(focus);
    return FALSE;
}

}  // namespace

void raiseAboveSaver(GtkWidget* window) {
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_widget_realize(window);
    gdk_window_set_override_redirect(gtk_widget_get_window(window), TRUE);
    g_signal_connect(window, "map-event", G_CALLBACK(grabWhenMapped), nullptr);
}
