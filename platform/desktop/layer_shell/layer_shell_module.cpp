// The saver's overlay surfaces under a Wayland compositor with the layer
// shell, through GTK 3 and gtk-layer-shell. The scene's surface is placed by
// the compositor (on the output with the keyboard focus, where it has one);
// every other output gets a black surface, kept in step with the outputs.
#include "platform/desktop/components/prompt_overlay.h"
#include "platform/desktop/layer_shell/layer_shell.h"

#include <gdk/gdkwayland.h>
#include <glib-unix.h>
#include <gtk-layer-shell.h>
#include <gtk/gtk.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMaxCovers = 15;
constexpr int kMaxInput = 64;

struct Cover {
    GtkWidget* window;
    GdkMonitor* monitor;
};

const LayerShellHost* gHost = nullptr;
GtkWidget* gScene = nullptr;
GdkMonitor* gSceneMonitor = nullptr;
Cover gCovers[kMaxCovers];
int gResized = 0;
int gTimedOut = 0;
LayerInput gInput[kMaxInput];
int gInputCount = 0;
cairo_surface_t* gFrame = nullptr;
int gAreaX = 0, gAreaY = 0, gAreaW = 0, gAreaH = 0;  // scene pixels
int gShown = 0;                                     // a frame to draw
int gDrawn = 0;                                     // the scene was painted once

void pushInput(LayerInput input) {
    // Input beyond the queue's room adds nothing: the first already ends the saver.
    if (gInputCount < kMaxInput) gInput[gInputCount++] = input;
}

int sceneScale() { return gScene ? gtk_widget_get_scale_factor(gScene) : 1; }

// Where a point of a surface lies in scene pixels: beside the scene's own
// area when it is on another output, as the outputs lie.
void toScenePixels(GtkWidget* window, double x, double y, int* outX, int* outY) {
    int scale = sceneScale();
    double dx = 0, dy = 0;
    if (window != gScene) {
        for (const Cover& cover : gCovers) {
            if (cover.window != window || !cover.monitor || !gSceneMonitor) continue;
            GdkRectangle at, scene;
            gdk_monitor_get_geometry(cover.monitor, &at);
            gdk_monitor_get_geometry(gSceneMonitor, &scene);
            dx = at.x - scene.x;
            dy = at.y - scene.y;
        }
    }
    *outX = (int)lround((x + dx) * scale);
    *outY = (int)lround((y + dy) * scale);
}

gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer) {
    pushInput(LayerInput{LayerKey, event->keyval, 0, 0, 0});
    return TRUE;
}

gboolean onMotion(GtkWidget* window, GdkEventMotion* event, gpointer) {
    LayerInput input{LayerMotion, 0, 0, 0, 0};
    toScenePixels(window, event->x, event->y, &input.x, &input.y);
    pushInput(input);
    return TRUE;
}

gboolean onButton(GtkWidget* window, GdkEventButton* event, gpointer) {
    if (event->type != GDK_BUTTON_PRESS) return TRUE;
    LayerInput input{LayerButton, 0, (int)event->button, 0, 0};
    toScenePixels(window, event->x, event->y, &input.x, &input.y);
    pushInput(input);
    return TRUE;
}

gboolean onScroll(GtkWidget*, GdkEventScroll*, gpointer) {
    pushInput(LayerInput{LayerWheel, 0, 0, 0, 0});
    return TRUE;
}

gboolean onDrawCover(GtkWidget*, cairo_t* cr, gpointer) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    return TRUE;
}

// Black around the picture, the picture scaled into its area by pixman (in
// cairo's image backend); only the area is redrawn between full redraws.
gboolean onDrawScene(GtkWidget* window, cairo_t* cr, gpointer) {
    int scale = gtk_widget_get_scale_factor(window);
    int width = gtk_widget_get_allocated_width(window) * scale;
    int height = gtk_widget_get_allocated_height(window) * scale;
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (!gShown) {
        cairo_paint(cr);
        gDrawn = 1;
        return TRUE;
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_rectangle(cr, gAreaX, gAreaY, gAreaW, gAreaH);
    cairo_fill(cr);
    cairo_rectangle(cr, gAreaX, gAreaY, gAreaW, gAreaH);
    cairo_clip(cr);
    cairo_translate(cr, gAreaX, gAreaY);
    cairo_scale(cr, (double)gAreaW / cairo_image_surface_get_width(gFrame),
                (double)gAreaH / cairo_image_surface_get_height(gFrame));
    cairo_set_source_surface(cr, gFrame, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    gDrawn = 1;
    return TRUE;
}

void onSceneResized(GtkWidget*, GdkRectangle*, gpointer) { gResized = 1; }
void onSceneScale(GObject*, GParamSpec*, gpointer) { gResized = 1; }

void moveScene(GdkMonitor* monitor);

// The compositor closed a surface: its output went away or was switched off.
// The scene takes the place of a black surface that is left; a black
// surface is let go, and made again if its output comes back.
gboolean onDelete(GtkWidget* window, GdkEvent*, gpointer) {
    if (window == gScene) {
        for (Cover& cover : gCovers) {
            if (!cover.window) continue;
            GdkMonitor* monitor = cover.monitor;
            gtk_widget_destroy(cover.window);
            cover = Cover{};
            moveScene(monitor);
            break;
        }
        return TRUE;
    }
    for (Cover& cover : gCovers) {
        if (cover.window != window) continue;
        cover = Cover{};
        return FALSE;  // destroyed
    }
    return TRUE;
}

void onRealize(GtkWidget* window, gpointer) {
    GdkCursor* blank = gdk_cursor_new_for_display(gtk_widget_get_display(window), GDK_BLANK_CURSOR);
    gdk_window_set_cursor(gtk_widget_get_window(window), blank);
    g_object_unref(blank);
}

GtkWidget* makeSurface(const char* title, GdkMonitor* monitor, int scene) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), title);
    gtk_layer_init_for_window(GTK_WINDOW(window));
    gtk_layer_set_namespace(GTK_WINDOW(window), "screensaver");
    gtk_layer_set_layer(GTK_WINDOW(window), GTK_LAYER_SHELL_LAYER_OVERLAY);
    if (monitor) gtk_layer_set_monitor(GTK_WINDOW(window), monitor);
    const GtkLayerShellEdge edges[] = {GTK_LAYER_SHELL_EDGE_LEFT, GTK_LAYER_SHELL_EDGE_RIGHT,
                                       GTK_LAYER_SHELL_EDGE_TOP, GTK_LAYER_SHELL_EDGE_BOTTOM};
    for (GtkLayerShellEdge edge : edges) gtk_layer_set_anchor(GTK_WINDOW(window), edge, TRUE);
    // Over panels and their reserved space too.
    gtk_layer_set_exclusive_zone(GTK_WINDOW(window), -1);
    gtk_layer_set_keyboard_mode(GTK_WINDOW(window),
                                scene ? GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE : GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
    gtk_widget_set_app_paintable(window, TRUE);
    gtk_widget_add_events(window, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK |
                                      GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), nullptr);
    g_signal_connect(window, "motion-notify-event", G_CALLBACK(onMotion), nullptr);
    g_signal_connect(window, "button-press-event", G_CALLBACK(onButton), nullptr);
    g_signal_connect(window, "scroll-event", G_CALLBACK(onScroll), nullptr);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), nullptr);
    g_signal_connect(window, "realize", G_CALLBACK(onRealize), nullptr);
    g_signal_connect(window, "draw", G_CALLBACK(scene ? onDrawScene : onDrawCover), nullptr);
    if (scene) {
        g_signal_connect(window, "size-allocate", G_CALLBACK(onSceneResized), nullptr);
        g_signal_connect(window, "notify::scale-factor", G_CALLBACK(onSceneScale), nullptr);
    }
    gtk_widget_show(window);
    return window;
}

bool monitorPresent(GdkDisplay* display, GdkMonitor* monitor, GdkMonitor* leaving) {
    if (!monitor || monitor == leaving) return false;
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
        if (gdk_display_get_monitor(display, i) == monitor) return true;
    return false;
}

// A black surface on each output but the scene's, none on an output that
// has gone (`leaving` is on its way out).
void syncCovers(GdkDisplay* display, GdkMonitor* leaving) {
    for (Cover& cover : gCovers) {
        if (cover.window && (!monitorPresent(display, cover.monitor, leaving) || cover.monitor == gSceneMonitor)) {
            gtk_widget_destroy(cover.window);
            cover = Cover{};
        }
    }
    const char* title = gScene ? gtk_window_get_title(GTK_WINDOW(gScene)) : "";
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        if (monitor == leaving || monitor == gSceneMonitor) continue;
        bool covered = false;
        for (const Cover& cover : gCovers) covered = covered || cover.monitor == monitor;
        if (covered) continue;
        for (Cover& cover : gCovers) {
            if (cover.window) continue;
            cover = Cover{makeSurface(title, monitor, 0), monitor};
            break;
        }
    }
}

void onMonitorAdded(GdkDisplay* display, GdkMonitor*, gpointer) {
    if (gScene) syncCovers(display, nullptr);
}

void moveScene(GdkMonitor* monitor) {
    gSceneMonitor = monitor;
    if (monitor) gtk_layer_set_monitor(GTK_WINDOW(gScene), monitor);
    gResized = 1;
}

void onMonitorRemoved(GdkDisplay* display, GdkMonitor* monitor, gpointer) {
    if (!gScene) return;
    if (monitor == gSceneMonitor) {
        // The scene moves to an output that is left; its black surface goes.
        GdkMonitor* other = nullptr;
        for (int i = 0; i < gdk_display_get_n_monitors(display) && !other; ++i)
            if (gdk_display_get_monitor(display, i) != monitor) other = gdk_display_get_monitor(display, i);
        moveScene(other);
    }
    syncCovers(display, monitor);
}

void runPending() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

gboolean onWaitOver(gpointer) {
    gTimedOut = 1;
    return G_SOURCE_REMOVE;
}

int cover(const char* title) {
    if (gScene) return 1;
    GdkDisplay* display = gdk_display_get_default();
    gScene = makeSurface(title ? title : "", nullptr, 1);
    // The compositor chose the scene's output once the surface is shown and
    // has said so when the first picture is on it: a round trip after it.
    gTimedOut = 0;
    guint timer = g_timeout_add(1000, onWaitOver, nullptr);
    while (!gDrawn && !gTimedOut) g_main_context_iteration(nullptr, TRUE);
    if (!gTimedOut) g_source_remove(timer);
    wl_display_roundtrip(gdk_wayland_display_get_wl_display(display));
    runPending();
    GdkWindow* window = gtk_widget_get_window(gScene);
    gSceneMonitor = window ? gdk_display_get_monitor_at_window(display, window) : nullptr;
    syncCovers(display, nullptr);
    gResized = 1;
    return 1;
}

void uncover() {
    for (Cover& cover : gCovers) {
        if (cover.window) gtk_widget_destroy(cover.window);
        cover = Cover{};
    }
    if (gScene) gtk_widget_destroy(gScene);
    gScene = nullptr;
    gSceneMonitor = nullptr;
    if (gFrame) cairo_surface_destroy(gFrame);
    gFrame = nullptr;
    gShown = gDrawn = 0;
    // Let the compositor know before the program goes on or ends.
    GdkDisplay* display = gdk_display_get_default();
    if (display) gdk_display_flush(display);
}

void wait(int timeoutMs) {
    runPending();
    if (timeoutMs <= 0 || gInputCount > 0 || gResized) return;
    gTimedOut = 0;
    guint timer = g_timeout_add((guint)timeoutMs, onWaitOver, nullptr);
    while (!gTimedOut && gInputCount == 0 && !gResized) g_main_context_iteration(nullptr, TRUE);
    if (!gTimedOut) g_source_remove(timer);
}

int takeInput(LayerInput* input) {
    if (gInputCount == 0) return 0;
    *input = gInput[0];
    for (int i = 1; i < gInputCount; ++i) gInput[i - 1] = gInput[i];
    gInputCount -= 1;
    return 1;
}

void sceneSize(int* width, int* height) {
    int scale = sceneScale();
    *width = gScene ? gtk_widget_get_allocated_width(gScene) * scale : 0;
    *height = gScene ? gtk_widget_get_allocated_height(gScene) * scale : 0;
}

int takeResized() {
    int resized = gResized;
    gResized = 0;
    return resized;
}

void* frameBits(int width, int height, int* pitch) {
    if (gFrame && (cairo_image_surface_get_width(gFrame) != width || cairo_image_surface_get_height(gFrame) != height)) {
        cairo_surface_destroy(gFrame);
        gFrame = nullptr;
    }
    if (!gFrame) gFrame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(gFrame) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(gFrame);
    *pitch = cairo_image_surface_get_stride(gFrame);
    return cairo_image_surface_get_data(gFrame);
}

void show(int x, int y, int width, int height) {
    if (!gScene || !gFrame) return;
    cairo_surface_mark_dirty(gFrame);
    bool moved = !gShown || x != gAreaX || y != gAreaY || width != gAreaW || height != gAreaH;
    gAreaX = x, gAreaY = y, gAreaW = width, gAreaH = height;
    gShown = 1;
    if (moved) {
        gtk_widget_queue_draw(gScene);
        return;
    }
    int scale = sceneScale();
    int left = x / scale, top = y / scale;
    gtk_widget_queue_draw_area(gScene, left, top, (x + width + scale - 1) / scale - left,
                               (y + height + scale - 1) / scale - top);
}

void releaseKeyboard(int release) {
    if (!gScene) return;
    // A prompt that starts now goes above the scene (prompt_overlay.h).
    GdkRectangle at = {0, 0, 0, 0};
    if (gSceneMonitor) gdk_monitor_get_geometry(gSceneMonitor, &at);
    char where[32];
    g_snprintf(where, sizeof where, "%d,%d", at.x, at.y);
    if (release) g_setenv(kPromptOutputVariable, where, TRUE);
    else g_unsetenv(kPromptOutputVariable);
    // Compositors stack the surfaces of one layer differently (sway puts the
    // newest below): the scene steps down a layer while the prompt is up.
    gtk_layer_set_layer(GTK_WINDOW(gScene), release ? GTK_LAYER_SHELL_LAYER_TOP : GTK_LAYER_SHELL_LAYER_OVERLAY);
    gtk_layer_set_keyboard_mode(GTK_WINDOW(gScene), release ? GTK_LAYER_SHELL_KEYBOARD_MODE_NONE
                                                            : GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE);
}

gboolean onStopPipeReadable(gint, GIOCondition, gpointer) {
    gHost->stopPipeReadable();
    return G_SOURCE_CONTINUE;
}

const LayerShell kLayerShell = {cover, uncover, wait, takeInput, sceneSize, takeResized, frameBits, show,
                                releaseKeyboard};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LayerShell* snowlarkLayerShellOpen(const LayerShellHost* host) {
    if (gHost) return &kLayerShell;
    gdk_set_allowed_backends("wayland");
    bool ready = gtk_init_check(nullptr, nullptr) && GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default()) &&
                 gtk_layer_is_supported();
    if (!ready) {
        // GTK's later windows (a message box) may go where they can.
        gdk_set_allowed_backends(nullptr);
        return nullptr;
    }
    gHost = host;
    if (host->stopPipe >= 0) g_unix_fd_add(host->stopPipe, G_IO_IN, onStopPipeReadable, nullptr);
    GdkDisplay* display = gdk_display_get_default();
    g_signal_connect(display, "monitor-added", G_CALLBACK(onMonitorAdded), nullptr);
    g_signal_connect(display, "monitor-removed", G_CALLBACK(onMonitorRemoved), nullptr);
    return &kLayerShell;
}
