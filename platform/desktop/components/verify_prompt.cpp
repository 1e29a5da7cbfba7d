// The password prompt above the running saver, a program of its own that the
// verifying component starts: whatever becomes of it (no memory, a toolkit
// abort, a crash), the saver only sees a prompt that gave no password. It
// sends the typed password over the socket it gets as descriptor 3 and shows
// the verdict the component sends back; it never reads the stored hash.
#include "platform/desktop/components/prompt_channel.h"
#include "platform/desktop/components/prompt_common.h"
#include "platform/desktop/components/prompt_overlay.h"

#include <cstdint>
#include <cstring>
#include <glib-unix.h>
#include <sys/stat.h>

namespace {

struct Prompt {
    GtkWidget* window;
    GtkWidget* entry;
    GtkWidget* status;
    guint delay;  // the wait after a wrong password; 0 = none
    int done;
    int verified;
    int answered;  // the component has given its verdict
};

void finish(Prompt* prompt, int verified) {
    if (prompt->delay) g_source_remove(prompt->delay);
    prompt->delay = 0;
    prompt->verified = verified;
    prompt->done = 1;
    promptQuit();
}

gboolean afterWrongAnswer(gpointer data) {
    ((Prompt*)data)->delay = 0;  // this source ends by returning
    finish((Prompt*)data, 0);
    return G_SOURCE_REMOVE;
}

void onOk(GtkButton*, gpointer data) {
    Prompt* prompt = (Prompt*)data;
    if (prompt->done || !gtk_widget_get_sensitive(prompt->window)) return;
    const char* password = gtk_entry_get_text(GTK_ENTRY(prompt->entry));
    // The component answers once; without an answer the prompt gives up.
    int verdict = sendPassword(kPromptChannelFd, password, (uint32_t)strlen(password)) ? readVerdict(kPromptChannelFd) : -1;
    prompt->answered = 1;
    if (verdict < 0) {
        finish(prompt, 0);
        return;
    }
    if (verdict == 1) {
        finish(prompt, 1);
        return;
    }
    gtk_entry_set_text(GTK_ENTRY(prompt->entry), "");
    prompt->delay = promptWrongAnswer(prompt->window, prompt->status, promptText(TextPromptWrong).c_str(), afterWrongAnswer,
                                      prompt);
}

void onCancel(GtkButton*, gpointer data) {
    Prompt* prompt = (Prompt*)data;
    if (!prompt->done && gtk_widget_get_sensitive(prompt->window)) finish(prompt, 0);
}

// Return is taken here rather than left to the entry's key binding: on a
// Wayland seat whose keymap changes under it (a virtual keyboard, a layout
// switch) that binding was seen to miss the key while the characters still
// reached the entry. On a focused button it presses that button.
gboolean onKey(GtkWidget* window, GdkEventKey* event, gpointer data) {
    switch (event->keyval) {
    case GDK_KEY_Escape:
        onCancel(nullptr, data);
        return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
        if (focus && GTK_IS_BUTTON(focus)) gtk_widget_activate(focus);
        else onOk(nullptr, data);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The component sends nothing before it has a password: anything on the
// socket before then means the saver is gone (killed, say), and a prompt
// holding the keyboard for no one must not outlive it.
gboolean onChannel(gint, GIOCondition, gpointer data) {
    Prompt* prompt = (Prompt*)data;
    if (!prompt->answered && !prompt->done) finish(prompt, 0);
    return G_SOURCE_REMOVE;
}

// The prompt sits above the full-screen saver, which no window manager
// stacks: it is an unmanaged window of its own, and it takes the keyboard
// and pointer itself. Over a Wayland saver it is a surface of its layer.
GtkWidget* makeWindow(Prompt* prompt) {
    int overlay = promptOnOverlay();
    GtkWidget* window = gtk_window_new(overlay ? GTK_WINDOW_TOPLEVEL : GTK_WINDOW_POPUP);
    if (overlay) placeOnOverlay(GTK_WINDOW(window));
    GtkWidget* frame = gtk_frame_new(nullptr);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_container_set_border_width(GTK_CONTAINER(box), 16);
    gtk_container_add(GTK_CONTAINER(window), frame);
    gtk_container_add(GTK_CONTAINER(frame), box);
    gtk_box_pack_start(GTK_BOX(box), gtk_label_new(promptText(TextPromptTitle).c_str()), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), gtk_label_new(promptText(TextPromptEnter).c_str()), FALSE, FALSE, 0);
    prompt->entry = passwordEntry();
    gtk_box_pack_start(GTK_BOX(box), prompt->entry, FALSE, FALSE, 0);
    prompt->status = gtk_label_new("");
    gtk_box_pack_start(GTK_BOX(box), prompt->status, FALSE, FALSE, 0);
    promptButtons(window, box, G_CALLBACK(onOk), G_CALLBACK(onCancel), prompt);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), prompt);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    return window;
}

// The saver lets go of its grab just before the prompt opens; the X server
// may take a moment to see that.
int grabInput(GtkWidget* window) {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (gdk_seat_grab(seat, gtk_widget_get_window(window), GDK_SEAT_CAPABILITY_ALL, TRUE, nullptr, nullptr,
                          nullptr, nullptr) == GDK_GRAB_SUCCESS)
            return 1;
        g_usleep(20000);
    }
    return 0;
}

}  // namespace

int main() {
    struct stat st;
    if (fstat(kPromptChannelFd, &st) != 0 || !S_ISSOCK(st.st_mode)) return 2;  // not started by the component
    if (!promptInit()) return 1;
    Prompt prompt = {};
    prompt.window = makeWindow(&prompt);
    gtk_widget_show_all(prompt.window);
    // On the overlay layer the compositor gives the keyboard to the prompt's
    // surface (it asks for it exclusively, and the saver's let it go); a seat
    // grab there is the toolkit's own make-believe and takes nothing.
    if (!promptOnOverlay() && !grabInput(prompt.window)) {
        // Without the keyboard no password can be typed: stay locked.
        gtk_widget_destroy(prompt.window);
        return 1;
    }
    // An unmanaged window is never told by a window manager that it has the
    // focus; with the keyboard grabbed it has, so say so, or the entry would
    // not take the keys.
    GdkEvent* focus = gdk_event_new(GDK_FOCUS_CHANGE);
    focus->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(prompt.window)));
    focus->focus_change.send_event = TRUE;
    focus->focus_change.in = TRUE;
    gtk_widget_send_focus_change(prompt.window, focus);
    gdk_event_free(focus);
    gtk_widget_grab_focus(prompt.entry);
    g_unix_fd_add(kPromptChannelFd, (GIOCondition)(G_IO_IN | G_IO_HUP | G_IO_ERR), onChannel, &prompt);
    promptRun(&prompt.done);
    gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
    gtk_widget_destroy(prompt.window);
    while (gtk_events_pending()) gtk_main_iteration();
    return prompt.verified ? 0 : 1;
}
