// The password changing component: sets, changes or clears the screen saver
// password in a dialog, asking for the old password when one is set and for
// the new one twice.
#include "platform/desktop/components/password_store.h"
#include "platform/desktop/components/prompt_common.h"
#include "platform/common/sjis.h"

#include <cstdint>
#include <cstring>

namespace {

// What a password does not do on X11: any program of the same user can end
// or cover the saver. Said first, so no one takes the saver for a lock. Kept
// as Shift_JIS like the program's other texts.
const char kTextNotALock[] =
    "\x82\xb2\x92\x8d\x88\xd3\x81\x46\x58\x31\x31\x20\x82\xc5\x82\xcd\x81\x41\x83\x70\x83\x58\x83\x8f\x81\x5b"
    "\x83\x68\x82\xf0\x95\x74\x82\xaf\x82\xbd\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x5a\x81\x5b\x83\x6f"
    "\x81\x5b\x82\xcd\x89\xe6\x96\xca\x83\x8d\x83\x62\x83\x4e\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9"
    "\x82\xf1\x81\x42\x0a"  // ご注意：X11 では、パスワードを付けたスクリーンセーバーは画面ロックではありません。
    "\x93\xaf\x82\xb6\x83\x86\x81\x5b\x83\x55\x81\x5b\x82\xcc\x82\xd9\x82\xa9\x82\xcc\x83\x76\x83\x8d\x83\x4f"
    "\x83\x89\x83\x80\x82\xaa\x81\x41\x83\x5a\x81\x5b\x83\x6f\x81\x5b\x82\xf0\x8f\x49\x97\xb9\x82\xb3\x82\xb9"
    "\x82\xbd\x82\xe8\x95\xa2\x82\xa2\x89\x42\x82\xb5\x82\xbd\x82\xe8\x82\xc5\x82\xab\x82\xdc\x82\xb7\x81\x42"
    "\x0a"  // 同じユーザーのほかのプログラムが、セーバーを終了させたり覆い隠したりできます。
    "\x89\xe6\x96\xca\x82\xcc\x83\x8d\x83\x62\x83\x4e\x82\xaa\x95\x4b\x97\x76\x82\xc8\x82\xc6\x82\xab\x82\xcd"
    "\x81\x41\x53\x6e\x6f\x77\x6c\x61\x72\x6b\x20\x82\xf0\x20\x78\x73\x65\x63\x75\x72\x65\x6c\x6f\x63\x6b\x20"
    "\x82\xa9\x20\x78\x73\x63\x72\x65\x65\x6e\x73\x61\x76\x65\x72\x20\x82\xcc\x83\x8d\x83\x62\x83\x4e\x8b\x40"
    "\x94\x5c\x82\xcc\x89\xba\x82\xc5\x8e\x67\x82\xc1\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42";  // 画面のロックが必要なときは、Snowlark を xsecurelock か xscreensaver のロック機能の下で使ってください。


// Lives on the stack of PwdChangePasswordA and is handed to each handler as its data, so no
// handler or timeout may outlive that call.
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

// Ends the dialog with its result. The pending wait goes first, because its callback would
// otherwise touch a dialog that no longer exists. The result and done are set before promptQuit,
// so the loop it wakes finds them in place.
void finish(Dialog* dialog, int changed) {
    if (dialog->delay) g_source_remove(dialog->delay);
    dialog->delay = 0;
    dialog->changed = changed;
    dialog->done = 1;
    promptQuit();
}

gboolean afterWrongAnswer(gpointer data) {
    Dialog* dialog = (Dialog*)data;
    // Returning G_SOURCE_REMOVE ends this timeout, so its id is forgotten here; finish would
    // otherwise try to remove a source that is already gone.
    dialog->delay = 0;
    // Sensitive again before the focus moves, since a greyed entry cannot take it.
    gtk_widget_set_sensitive(dialog->window, TRUE);
    gtk_widget_grab_focus(dialog->oldEntry);
    return G_SOURCE_REMOVE;
}

// Compares the two new entries first, so a mistyped confirmation costs no delay and never reaches
// the store. Every outcome but a successful change leaves the dialog open for another try.
void onOk(GtkButton*, gpointer data) {
    Dialog* dialog = (Dialog*)data;
    // A greyed window means the wait after a wrong old password still runs; an OK that arrives
    // then must not count as another try.
    if (dialog->done || !gtk_widget_get_sensitive(dialog->window)) return;
    // The texts belong to the entries and hold only until an entry's text is changed, so they are
    // used before any entry is cleared. With no old entry an empty string is passed, because the
    // store refuses null.
    const char* oldPassword = dialog->oldEntry ? gtk_entry_get_text(GTK_ENTRY(dialog->oldEntry)) : "";
    const char* newPassword = gtk_entry_get_text(GTK_ENTRY(dialog->newEntry));
    if (strcmp(newPassword, gtk_entry_get_text(GTK_ENTRY(dialog->confirmEntry))) != 0) {
        gtk_label_set_text(GTK_LABEL(dialog->status), "新しいパスワードが一致しません");
        gtk_entry_set_text(GTK_ENTRY(dialog->confirmEntry), "");
        gtk_widget_grab_focus(dialog->confirmEntry);
        return;
    }
    // The old password is checked before the new one's length, so a wrong old password is reported
    // even when the new one is too long as well. Two empty new entries match and get this far; the
    // store then clears the password.
    switch (changeScreenSaverPasswordHash(oldPassword, newPassword)) {
    case PasswordChanged:
        finish(dialog, 1);
        return;
    case PasswordWrongOld:
        gtk_entry_set_text(GTK_ENTRY(dialog->oldEntry), "");
        dialog->delay =
            promptWrongAnswer(dialog->window, dialog->status, "古いパスワードが違います", afterWrongAnswer, dialog);
        return;
    // The limit is in UTF-8 bytes, and a full-width character usually takes three: 170 of them
    // make 510 bytes and fit, 171 make 513 and do not.
    case PasswordTooLong:
        gtk_label_set_text(GTK_LABEL(dialog->status), "新しいパスワードが長すぎます。\n"
                                                      "511 バイト（半角で 511 文字、全角で 170 文字）までです");
        return;
    default:
        gtk_label_set_text(GTK_LABEL(dialog->status), "パスワードを保存できません");
        return;
    }
}

void onCancel(GtkButton*, gpointer data) {
    Dialog* dialog = (Dialog*)data;
    // A cancel after the dialog has finished must not turn a successful change back into 0. Unlike
    // onOk this does not look at the greying, so closing the window during the wait works, and
    // finish removes the timeout.
    if (!dialog->done) finish(dialog, 0);
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    onCancel(nullptr, data);
    // TRUE keeps GTK from destroying the window itself; PwdChangePasswordA does that once its loop
    // has ended.
    return TRUE;
}

gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    // FALSE passes the other keys on, so typing still reaches the entries.
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    onCancel(nullptr, data);
    return TRUE;
}

void addRow(GtkWidget* grid, int row, const char* label, GtkWidget* entry) {
    GtkWidget* text = gtk_label_new(label);
    gtk_label_set_xalign(GTK_LABEL(text), 0.0f);
    gtk_grid_attach(GTK_GRID(grid), text, 0, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), entry, 1, row, 1, 1);
}

// Builds the widgets without showing them and connects the handlers to `dialog`. The old entry is
// made only when a password is set; otherwise dialog->oldEntry stays null, which onOk and the
// first focus rely on.
void makeWindow(Dialog* dialog, int passwordSet) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    dialog->window = window;
    gtk_window_set_title(GTK_WINDOW(window), "パスワードの変更");
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    gtk_container_add(GTK_CONTAINER(window), box);
    GtkWidget* notice = gtk_label_new(sjisToUtf8(kTextNotALock).c_str());
    gtk_label_set_line_wrap(GTK_LABEL(notice), TRUE);
    // A wrapping label still asks for a wide line unless its width is capped, and this notice
    // would stretch the whole dialog.
    gtk_label_set_max_width_chars(GTK_LABEL(notice), 36);
    gtk_label_set_xalign(GTK_LABEL(notice), 0.0f);
    gtk_box_pack_start(GTK_BOX(box), notice, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box),
                       gtk_label_new(passwordSet ? "スクリーンセーバーのパスワードを変更します。\n"
                                                   "新しいパスワードを空にすると解除します。"
                                                 : "スクリーンセーバーのパスワードを設定します。"),
                       FALSE, FALSE, 0);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
    gtk_box_pack_start(GTK_BOX(box), grid, FALSE, FALSE, 0);
    // Counts the rows actually added: the new password and its confirmation land in rows 1 and 2
    // below an old password, or in rows 0 and 1 without one.
    int row = 0;
    if (passwordSet) {
        dialog->oldEntry = passwordEntry();
        addRow(grid, row++, "古いパスワード", dialog->oldEntry);
    }
    dialog->newEntry = passwordEntry();
    dialog->confirmEntry = passwordEntry();
    addRow(grid, row++, "新しいパスワード", dialog->newEntry);
    addRow(grid, row++, "新しいパスワードの確認", dialog->confirmEntry);
    dialog->status = gtk_label_new("");
    gtk_box_pack_start(GTK_BOX(box), dialog->status, FALSE, FALSE, 0);
    promptButtons(window, box, G_CALLBACK(onOk), G_CALLBACK(onCancel), dialog);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), dialog);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), dialog);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int PwdChangePasswordA(const char* provider, uint64_t parent,
                                                                         uint32_t reserved1, uint32_t reserved2) {
    (void)reserved1;
    (void)reserved2;
    // Only the screen saver's password lives here.
    if (!provider || strcmp(provider, "SCRSAVE") != 0 || !promptInit()) return 0;
    // Zeroed, so that there is no old entry, no pending wait and no change until something sets
    // them.
    Dialog dialog = {};
    makeWindow(&dialog, screenSaverPasswordSet());
    // Before the window is shown, so the window manager already knows the parent when it places
    // the dialog.
    promptSetParent(dialog.window, parent);
    gtk_widget_show_all(dialog.window);
    gtk_widget_grab_focus(dialog.oldEntry ? dialog.oldEntry : dialog.newEntry);
    promptRun(&dialog.done);
    // Only now, as the loop and the handlers use the widgets until done is set. The events still
    // pending are then run so that the window's removal is carried through before returning.
    gtk_widget_destroy(dialog.window);
    while (gtk_events_pending()) gtk_main_iteration();
    // 1 only after the store accepted the change; cancelling, Escape and closing the window give
    // 0.
    return dialog.changed;
}
