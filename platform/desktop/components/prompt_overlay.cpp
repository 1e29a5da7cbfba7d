/*
 * Decides whether the prompt belongs on the overlay layer and, if so, turns its still unrealized
 * window into a layer surface on the output named by position.
 */
#include "platform/desktop/components/prompt_overlay.h"

#include <gdk/gdkwayland.h>
#include <gtk-layer-shell.h>

#include <cstdio>
#include <cstdlib>

int promptOnOverlay() {
    return getenv(kPromptOutputVariable) && GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default()) &&
           gtk_layer_is_supported();
}

void placeOnOverlay(GtkWindow* window) {
    gtk_layer_init_for_window(window);
    gtk_layer_set_namespace(window, "screensaver-prompt");
    gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_OVERLAY);
    gtk_layer_set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE);
    int x = 0, y = 0;
    // promptOnOverlay must have returned 1, so the variable exists. "1920,0" picks the monitor
    // whose corner is there; without a match the compositor chooses.
    if (sscanf(getenv(kPromptOutputVariable), "%d,%d", &x, &y) != 2) return;
    GdkDisplay* display = gdk_display_get_default();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        GdkRectangle at;
        gdk_monitor_get_geometry(monitor, &at);
        if (at.x == x && at.y == y) gtk_layer_set_monitor(window, monitor);
    }
}
