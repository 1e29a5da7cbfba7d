/*
 * Builds the shared GTK parts of a password prompt and runs its main loop. promptInit comes first:
 * it opens the display and fixes gLanguage, from which promptText takes each label. promptRun
 * watches a flag its caller owns; promptQuit leaves that flag alone and merely wakes the loop, so
 * a handler sets the flag before calling it.
 */
#include "platform/desktop/components/prompt_common.h"

#include "platform/common/environment_language.h"
#include "platform/common/sjis.h"

#include <gdk/gdkx.h>

namespace {

// A wrong answer costs this long before the next try.
constexpr guint kWrongAnswerDelayMs = 1500;

Language gLanguage = LanguageEnglish;

// The provider goes on the whole screen, so `done` keeps a second promptInit from stacking another
// copy.
void applyStyle() {
    static int done = 0;
    if (done) return;
    done = 1;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, "* { font-family: IPAPGothic, IPAGothic, sans-serif; }", -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

}  // namespace

int promptInit() {
    if (!gtk_init_check(nullptr, nullptr)) return 0;
    gLanguage = environmentLanguage();
    // English texts keep the desktop's own font.
    if (gLanguage == LanguageJapanese) applyStyle();
    return 1;
}

std::string promptText(TextKey key) { return sjisToUtf8(textOf(textTable(gLanguage), key)); }

GtkWidget* passwordEntry() {
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
    gtk_entry_set_input_purpose(GTK_ENTRY(entry), GTK_INPUT_PURPOSE_PASSWORD);
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 24);
    return entry;
}

void promptButtons(GtkWidget* window, GtkWidget* box, GCallback onOk, GCallback onCancel, gpointer data) {
    GtkWidget* buttons = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_button_box_set_layout(GTK_BUTTON_BOX(buttons), GTK_BUTTONBOX_END);
    gtk_box_set_spacing(GTK_BOX(buttons), 8);
    GtkWidget* ok = gtk_button_new_with_label(promptText(TextPromptOk).c_str());
    GtkWidget* cancel = gtk_button_new_with_label(promptText(TextPromptCancel).c_str());
    gtk_container_add(GTK_CONTAINER(buttons), ok);
    gtk_container_add(GTK_CONTAINER(buttons), cancel);
    gtk_box_pack_start(GTK_BOX(box), buttons, FALSE, FALSE, 0);
    gtk_widget_set_can_default(ok, TRUE);
    gtk_window_set_default(GTK_WINDOW(window), ok);
    g_signal_connect(ok, "clicked", onOk, data);
    g_signal_connect(cancel, "clicked", onCancel, data);
}

void promptRun(const int* done) {
    while (!*done) gtk_main_iteration();
}

void promptQuit() { g_main_context_wakeup(nullptr); }

void promptSetParent(GtkWidget* window, uint64_t parent) {
    if (!parent) return;
    GdkDisplay* display = gdk_display_get_default();
    if (!GDK_IS_X11_DISPLAY(display)) return;
    // A GdkWindow exists only once the widget is realized; without this, gtk_widget_get_window
    // below would give null.
    gtk_widget_realize(window);
    GdkWindow* foreign = gdk_x11_window_foreign_new_for_display(display, (Window)parent);
    if (!foreign) return;  // the window is gone, or never was
    gdk_window_set_transient_for(gtk_widget_get_window(window), foreign);
    g_object_unref(foreign);
}

// Greying the window also blocks its buttons until `then` runs. `then` must return
// G_SOURCE_REMOVE, or GLib calls it again every 1500 ms. The label copies `text`, so a temporary
// string will do.
guint promptWrongAnswer(GtkWidget* window, GtkWidget* status, const char* text, GSourceFunc then, gpointer data) {
    gtk_label_set_text(GTK_LABEL(status), text);
    gtk_widget_set_sensitive(window, FALSE);
    return g_timeout_add(kWrongAnswerDelayMs, then, data);
}
