// The password changing component: sets, changes or clears the screen saver
// password in a dialog, asking for the old password when one is set and for
// the new one twice.
#include "platform/desktop/components/password_store.h"
#include "platform/desktop/components/prompt_common.h"

#include <cstdint>
#include <cstring>

namespace {

// Lives on the stack of PwdChangePasswordA. The signal handlers and the delay callback hold a
// pointer to it, so none of them may run after that function returns.
struct Dialog {
    GtkWidget* window;
    GtkWidget* oldEntry;  // null when no password is set
    GtkWidget* newEntry;
    GtkWidget* confirmEntry;
    GtkWidget* status;
    guint delay;  // a pending wait after a wrong old password; 0 = none
    int done;
    int changed;
};

// Every way of closing the dialog ends here. A pending delay is removed first, or afterWrongAnswer
// would later run on a window and a Dialog that are gone.
void finish(Dialog* dialog, int changed) {
    if (dialog->delay) g_source_remove(dialog->delay);
    dialog->delay = 0;
    dialog->changed = changed;
    dialog->done = 1;
    promptQuit();
}

gboolean afterWrongAnswer(gpointer data) {
    Dialog* dialog = (Dialog*)data;
    // Returning G_SOURCE_REMOVE ends this source, so its id is forgotten here; otherwise finish
    // would try to remove a source that no longer exists.
    dialog->delay = 0;
    gtk_widget_set_sensitive(dialog->window, TRUE);
    gtk_widget_grab_focus(dialog->oldEntry);
    return G_SOURCE_REMOVE;
}

void onOk(GtkButton*, gpointer data) {
    Dialog* dialog = (Dialog*)data;
    // The window stays insensitive until afterWrongAnswer runs, so no further try is taken during
    // that wait.
    if (dialog->done || !gtk_widget_get_sensitive(dialog->window)) return;
    // GTK owns the returned texts, so they are used before any field is cleared. Without an old
    // password field the old password is the empty string.
    const char* oldPassword = dialog->oldEntry ? gtk_entry_get_text(GTK_ENTRY(dialog->oldEntry)) : "";
    const char* newPassword = gtk_entry_get_text(GTK_ENTRY(dialog->newEntry));
    // Checked before the store is called, so a mistyped repeat changes nothing and only the repeat
    // has to be typed again. Two empty fields match as well, and an empty new password goes on to
    // the store.
    if (strcmp(newPassword, gtk_entry_get_text(GTK_ENTRY(dialog->confirmEntry))) != 0) {
        gtk_label_set_text(GTK_LABEL(dialog->status), promptText(TextChangeMismatch).c_str());
        gtk_entry_set_text(GTK_ENTRY(dialog->confirmEntry), "");
        gtk_widget_grab_focus(dialog->confirmEntry);
        return;
    }
    // Only PasswordChanged closes the dialog; each other result shows its text and leaves the
    // dialog open for another try.
    switch (changeScreenSaverPasswordHash(oldPassword, newPassword)) {
    case PasswordChanged:
        finish(dialog, 1);
        return;
    case PasswordWrongOld:
        gtk_entry_set_text(GTK_ENTRY(dialog->oldEntry), "");
        dialog->delay =
            promptWrongAnswer(dialog->window, dialog->status, promptText(TextChangeWrongOld).c_str(),
                                          afterWrongAnswer, dialog);
        return;
    case PasswordTooLong:
        gtk_label_set_text(GTK_LABEL(dialog->status), promptText(TextChangeTooLong).c_str());
        return;
    default:
        gtk_label_set_text(GTK_LABEL(dialog->status), promptText(TextChangeCannotSave).c_str());
        return;
    }
}

void onCancel(GtkButton*, gpointer data) {
    Dialog* dialog = (Dialog*)data;
    // Once done is set, a late cancel must not turn a recorded change back into 0.
    if (!dialog->done) finish(dialog, 0);
}

// TRUE keeps GTK from destroying the window itself; PwdChangePasswordA does that once promptRun
// has returned.
gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    onCancel(nullptr, data);
    return TRUE;
}

gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    // FALSE lets other keys go on to the focused field, without which nothing could be typed.
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    onCancel(nullptr, data);
    return TRUE;
}

void addRow(GtkWidget* grid, int row, TextKey label, GtkWidget* entry) {
    GtkWidget* text = gtk_label_new(promptText(label).c_str());
    gtk_label_set_xalign(GTK_LABEL(text), 0.0f);
    gtk_grid_attach(GTK_GRID(grid), text, 0, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), entry, 1, row, 1, 1);
}

void makeWindow(Dialog* dialog, int passwordSet) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    dialog->window = window;
    gtk_window_set_title(GTK_WINDOW(window), promptText(TextChangeTitle).c_str());
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    gtk_container_add(GTK_CONTAINER(window), box);
    // What a password does not do: said first, so no one takes the saver for a lock.
    GtkWidget* notice = gtk_label_new(promptText(TextChangeNotALock).c_str());
    gtk_label_set_line_wrap(GTK_LABEL(notice), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(notice), 36);
    gtk_label_set_xalign(GTK_LABEL(notice), 0.0f);
    gtk_box_pack_start(GTK_BOX(box), notice, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box),
                       gtk_label_new(promptText(passwordSet ? TextChangeIntroChange : TextChangeIntroSet).c_str()),
                       FALSE, FALSE, 0);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
    gtk_box_pack_start(GTK_BOX(box), grid, FALSE, FALSE, 0);
    // Rows are numbered as they are added: 0, 1 and 2 with an old password field, 0 and 1 without.
    // In the second case oldEntry keeps the null it started with, which onOk and the first focus
    // test for.
    int row = 0;
    if (passwordSet) {
        dialog->oldEntry = passwordEntry();
        addRow(grid, row++, TextChangeOld, dialog->oldEntry);
    }
    dialog->newEntry = passwordEntry();
    dialog->confirmEntry = passwordEntry();
    addRow(grid, row++, TextChangeNew, dialog->newEntry);
    addRow(grid, row++, TextChangeConfirm, dialog->confirmEntry);
    dialog->status = gtk_label_new("");
    gtk_box_pack_start(GTK_BOX(box), dialog->status, FALSE, FALSE, 0);
    promptButtons(window, box, G_CALLBACK(onOk), G_CALLBACK(onCancel), dialog);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), dialog);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), dialog);
}

}  // namespace

// Returns 1 only when a new password was stored; a cancel, another provider or a failed promptInit
// gives 0. C linkage and default visibility keep the plain name exported, so that it can be looked
// up by name.
extern "C" __attribute__((visibility("default"))) int PwdChangePasswordA(const char* provider, uint64_t parent,
                                                                         uint32_t reserved1, uint32_t reserved2) {
    (void)reserved1;
    (void)reserved2;
    // Only the screen saver's password lives here.
    if (!provider || strcmp(provider, "SCRSAVE") != 0 || !promptInit()) return 0;
    // Zeroed so that no delay is pending, done is clear and changed already reads as a cancel.
    Dialog dialog = {};
    makeWindow(&dialog, screenSaverPasswordSet());
    promptSetParent(dialog.window, parent);
    gtk_widget_show_all(dialog.window);
    gtk_widget_grab_focus(dialog.oldEntry ? dialog.oldEntry : dialog.newEntry);
    promptRun(&dialog.done);
    // Destroyed while the Dialog still exists. The pending events are then run by hand, since no
    // main loop of this dialog is left to handle them.
    gtk_widget_destroy(dialog.window);
    while (gtk_events_pending()) gtk_main_iteration();
    return dialog.changed;
}
