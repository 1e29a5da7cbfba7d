// Modal dialogs in GTK 3, laid out from a dialog template the way the classic
// dialog manager does it: dialog units are converted to pixels with the
// average character width and the height of the dialog's font (x * cx / 4,
// y * cy / 8, rounded), and every control sits at its template position.
#define GDK_DISABLE_DEPRECATION_WARNINGS  // the focus chain keeps the template's tab order
#include "platform/desktop/gtk_ui/dialog_gtk.h"

#include "platform/common/dialog_template.h"
#include "platform/common/sjis.h"
#include "platform/resources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtk/gtk.h>
#include <string>

namespace {

// Taken from the template's own array, so the arrays in OpenDialog have a slot for each control it
// can hold.
constexpr int kMaxControls = (int)(sizeof(DialogTemplate::controls) / sizeof(DialogTemplate::controls[0]));

// The dialog being shown. widgets and comboCounts run parallel to layout.controls: index i means
// the same control in all three.
struct OpenDialog {
    DialogTemplate layout;
    GtkWidget* window;
    // Null where makeControl knows no widget for the kind, so users of a slot test it first.
    GtkWidget* widgets[kMaxControls];
    // Entries added so far by CB_ADDSTRING; this gives the next entry's index and the limit for
    // CB_SETCURSEL.
    int comboCounts[kMaxControls];
    DialogProc proc;
    // Set by dialogGtkEnd. The click, close and key handlers test it, so the procedure gets no
    // further messages from them once it has ended the dialog.
    int ended;
    intptr_t result;
};

// The GTK handlers and the message functions find the dialog here rather than through the handle,
// so there can be only one at a time.
OpenDialog gDialog;
// While this is null, loadIcon finds nothing and icon controls stay empty.
int (*gFindResource)(int type, int id, const uint8_t** data, uint32_t* size) = nullptr;
// A fixed token, not a pointer: the functions that take a handle compare it with this value and
// refuse any other.
const WindowHandle kDialogHandle = 0xD1A1;

// The faces the template names are not on a Linux desktop; these stand in.
// English texts take the desktop's own font family instead.
std::string fontFamilies(const char* faceSjis, Language language) {
    if (language != LanguageJapanese) {
        gchar* name = nullptr;
        g_object_get(gtk_settings_get_default(), "gtk-font-name", &name, nullptr);
        PangoFontDescription* font = pango_font_description_from_string(name ? name : "sans-serif");
        // The family is null when the setting names none, hence the fallback. It belongs to
        // `font`, so it is copied into `families` before `font` is freed.
        const char* family = pango_font_description_get_family(font);
        std::string families = std::string(family ? family : "sans") + ", sans-serif";
        pango_font_description_free(font);
        g_free(name);
        return families;
    }
    // Compared in UTF-8, like the literals below. A face containing ゴシック gets the Gothic list, one
    // containing 明朝 the Mincho list, and any other keeps its own name with sans-serif behind it.
    std::string face = sjisToUtf8(faceSjis);
    if (face.find("ゴシック") != std::string::npos) return "MS PGothic, IPAPGothic, IPAGothic, sans-serif";
    if (face.find("明朝") != std::string::npos) return "MS PMincho, IPAPMincho, IPAMincho, serif";
    return face + ", sans-serif";
}

// The dialog base units of the font: average width of the Latin letters and
// the line height, in pixels.
void measureBaseUnits(GtkWidget* window, const std::string& families, int points, int* cx, int* cy) {
    // The window's own context carries its screen's resolution, so the point size turns into the
    // pixels the controls will really use.
    PangoContext* context = gtk_widget_get_pango_context(window);
    PangoFontDescription* font = pango_font_description_from_string((families + " " + std::to_string(points)).c_str());
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
    int width = 0, height = 0;
    // The sample has 52 letters, so width / 26 is twice their average width, and (that + 1) / 2
    // halves it with rounding: 390 pixels give 15, then 8.
    pango_layout_get_pixel_size(layout, &width, &height);
    *cx = (width / 26 + 1) / 2;
    *cy = height;
    g_object_unref(layout);
    pango_font_description_free(font);
    // Fallbacks for a font that measures as nothing; a zero unit would put all controls at the
    // origin with no size.
    if (*cx <= 0) *cx = 6;
    if (*cy <= 0) *cy = 12;
}

void applyStyle(GtkWidget* window, const std::string& families, int points) {
    // Tighter than the desktop theme's padding, so each control fits the
    // rectangle the template gives it.
    std::string css = "* { font-family: " + families + "; font-size: " + std::to_string(points) +
                      "pt; }\n"
                      "button { padding: 0 6px; min-height: 0; min-width: 0; }\n"
                      "combobox button { padding: 0 4px; }\n"
                      "checkbutton { padding: 0; }\n"
                      "checkbutton check { min-width: 12px; min-height: 12px; margin: 0 4px 0 0; }\n";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    // Added to the screen, not to the window, so the rules reach all of this process's widgets
    // there. The screen holds its own reference, which is why ours can be dropped next.
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

// The image of an icon resource as a reference the caller must release, or null when it is not
// found or cannot be decoded.
GdkPixbuf* loadIcon(int id) {
    const uint8_t* data;
    uint32_t size;
    if (!gFindResource || !gFindResource(ResourceIcon, id, &data, &size)) return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GdkPixbuf* pixbuf = nullptr;
    if (gdk_pixbuf_loader_write(loader, data, size, nullptr) && gdk_pixbuf_loader_close(loader, nullptr)) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        // The loader owns the pixbuf; without this reference it would go with the loader below.
        if (pixbuf) g_object_ref(pixbuf);
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
    return pixbuf;
}

// Dialog units to pixels, rounded as the classic dialog manager's MulDiv does.
int toPixelsX(int units, int cx) { return (units * cx + 2) / 4; }
// Adding half the divisor first rounds to the nearest pixel: 14 units at a line height of 15 make
// 210, and 214 / 8 is 26.
int toPixelsY(int units, int cy) { return (units * cy + 4) / 8; }

// Position of a control in the template, or -1. When several share an id, the first one is found.
int indexOf(int controlId) {
    for (int i = 0; i < gDialog.layout.controlCount; ++i)
        if (gDialog.layout.controls[i].id == controlId) return i;
    return -1;
}

void onClicked(GtkButton* button, gpointer data) {
    (void)button;
    // WM_COMMAND carries the control id in the low word and the notification in the high word. The
    // cast to 16 bits keeps the high word 0, which is BN_CLICKED, even for an id of -1 (it becomes
    // 65535).
    if (!gDialog.ended) gDialog.proc(kDialogHandle, WM_COMMAND, (uintptr_t)(uint16_t)GPOINTER_TO_INT(data), 0);
}

gboolean onDelete(GtkWidget* widget, GdkEvent* event, gpointer data) {
    (void)widget;
    (void)event;
    (void)data;
    // Closing from the title bar is only a request; the procedure decides whether to end the
    // dialog.
    if (!gDialog.ended) gDialog.proc(kDialogHandle, WM_CLOSE, 0, 0);
    return TRUE;  // the dialog goes away only through platEndDialog
}

gboolean onKey(GtkWidget* widget, GdkEventKey* event, gpointer data) {
    (void)widget;
    (void)data;
    // Escape is sent as IDCANCEL whether or not the template has such a button. Other keys go on
    // to GTK, which handles typing, Tab and the default button.
    if (event->keyval != GDK_KEY_Escape || gDialog.ended) return FALSE;
    gDialog.proc(kDialogHandle, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

// Makes the widget for one control and, if it can take the focus, appends it to the chain. The
// caller places it; null means the kind is not handled and the slot stays empty.
GtkWidget* makeControl(const DialogControl& control, int cx, int cy, GList** focusChain, GtkWidget* window) {
    std::string text = sjisToUtf8(control.text);
    GtkWidget* widget = nullptr;
    switch (control.kind) {
    case ControlDefPushButton:
    case ControlPushButton:
        widget = gtk_button_new_with_label(text.c_str());
        g_signal_connect(widget, "clicked", G_CALLBACK(onClicked), GINT_TO_POINTER(control.id));
        if (control.kind == ControlDefPushButton) {
            // GTK accepts a widget as the window's default only when it can be one, so this comes
            // first.
            gtk_widget_set_can_default(widget, TRUE);
            gtk_window_set_default(GTK_WINDOW(window), widget);
        }
        break;
    case ControlComboBox:
        widget = gtk_combo_box_text_new();
        break;
    case ControlLabel:
        widget = gtk_label_new(text.c_str());
        gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
        // The alignment shows because the label is given the template's full height below.
        gtk_label_set_yalign(GTK_LABEL(widget), control.centerVertically ? 0.5f : 0.0f);
        break;
    case ControlCheckBox:
        widget = gtk_check_button_new_with_label(text.c_str());
        break;
    case ControlIcon: {
        // For an icon the control's text is its resource number in decimal.
        GdkPixbuf* icon = loadIcon(atoi(control.text));
        widget = icon ? gtk_image_new_from_pixbuf(icon) : gtk_image_new();
        if (icon) {
            gtk_window_set_icon(GTK_WINDOW(window), icon);
            // The image and the window hold references of their own; this drops the one from
            // loadIcon.
            g_object_unref(icon);
        }
        gtk_widget_set_halign(widget, GTK_ALIGN_START);
        gtk_widget_set_valign(widget, GTK_ALIGN_START);
        return widget;  // an icon keeps its own size
    }
    default:
        return nullptr;
    }
    int width = toPixelsX(control.width, cx);
    // -1 leaves the height to GTK.
    int height = control.kind == ControlComboBox ? -1 : toPixelsY(control.height, cy);  // the list is not part of the box
    gtk_widget_set_size_request(widget, width, height);
    // Controls are made in template order, so appending gives the tab order. Appending to an empty
    // list changes its head, hence the pointer to the caller's pointer.
    if (control.kind != ControlLabel) *focusChain = g_list_append(*focusChain, widget);
    return widget;
}

// With SNOWLARK_DIALOG_FIT set, tells on stderr how wide each control's text
// is in the font it uses beside the width the template gives the control, so
// that tests can catch a text that does not fit in any language.
void reportFit() {
    if (!getenv("SNOWLARK_DIALOG_FIT")) return;
    for (int i = 0; i < gDialog.layout.controlCount; ++i) {
        GtkWidget* widget = gDialog.widgets[i];
        int kind = gDialog.layout.controls[i].kind;
        // An icon has no text, and combo boxes are measured in the second loop.
        if (!widget || kind == ControlIcon || kind == ControlComboBox) continue;
        int needed = 0, natural = 0;
        // The size request acts as a floor here, so a text that fits reports two equal widths,
        // while one that needs 95 pixels in a width of 80 reports "95 80".
        gtk_widget_get_preferred_width(widget, &needed, &natural);
        int given = 0;
        gtk_widget_get_size_request(widget, &given, nullptr);
        fprintf(stderr, "snowlark: dialog fit %d %d %d\n", i, natural, given);
    }
    // The list's widest entry beside the room its box leaves for text.
    for (int i = 0; i < gDialog.layout.controlCount; ++i) {
        if (gDialog.layout.controls[i].kind != ControlComboBox || !gDialog.widgets[i]) continue;
        GtkWidget* combo = gDialog.widgets[i];
        int given = 0;
        gtk_widget_get_size_request(combo, &given, nullptr);
        // The loop selects each entry in turn to measure it, so the selection is saved and put
        // back afterwards; -1, nothing selected, survives this too.
        int active = gtk_combo_box_get_active(GTK_COMBO_BOX(combo));
        int widest = 0;
        for (int item = 0; item < gDialog.comboCounts[i]; ++item) {
            gtk_combo_box_set_active(GTK_COMBO_BOX(combo), item);
            int needed = 0, natural = 0;
            gtk_widget_get_preferred_width(combo, &needed, &natural);
            if (natural > widest) widest = natural;
        }
        gtk_combo_box_set_active(GTK_COMBO_BOX(combo), active);
        fprintf(stderr, "snowlark: dialog fit %d %d %d\n", i, widest, given);
    }
}

}  // namespace

// Has to be called before dialogGtkBox for the template's icons to load.
void dialogGtkSetResources(int (*findResource)(int type, int id, const uint8_t** data, uint32_t* size)) {
    gFindResource = findResource;
}

// Texts are matched by position in the template, not by id. A null entry leaves that control as it
// is, and entries beyond the last control are ignored.
void dialogGtkSetTexts(WindowHandle dialog, const char* caption, const char* const* texts, int count) {
    if (dialog != kDialogHandle || !gDialog.window) return;
    if (caption) gtk_window_set_title(GTK_WINDOW(gDialog.window), sjisToUtf8(caption).c_str());
    for (int i = 0; i < count && i < gDialog.layout.controlCount; ++i) {
        GtkWidget* widget = gDialog.widgets[i];
        if (!texts[i] || !widget) continue;
        std::string text = sjisToUtf8(texts[i]);
        // Check boxes are GtkButtons too, so they take the second branch; icons and combo boxes
        // match neither and keep their content.
        if (GTK_IS_LABEL(widget)) gtk_label_set_text(GTK_LABEL(widget), text.c_str());
        else if (GTK_IS_BUTTON(widget)) gtk_button_set_label(GTK_BUTTON(widget), text.c_str());
    }
}

// Runs a dialog from template to result and returns what dialogGtkEnd was given, or -1 when the
// template cannot be parsed or there is no display.
intptr_t dialogGtkBox(const uint8_t* data, uint32_t size, DialogProc proc, Language language) {
    // Clears the ended flag, result, widgets and entry counts of the previous dialog.
    memset(&gDialog, 0, sizeof gDialog);
    if (!parseDialogTemplate(data, size, &gDialog.layout)) return -1;
    if (!gtk_init_check(nullptr, nullptr)) {
        fprintf(stderr, "snowlark: no display for the dialog\n");
        return -1;
    }
    const DialogTemplate& layout = gDialog.layout;
    gDialog.proc = proc;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gDialog.window = window;
    std::string families = fontFamilies(layout.fontFace, language);
    applyStyle(window, families, layout.fontPoints);
    int cx, cy;
    // Needed before anything is placed, since all positions and sizes below are in these units.
    measureBaseUnits(window, families, layout.fontPoints, &cx, &cy);

    gtk_window_set_title(GTK_WINDOW(window), sjisToUtf8(layout.caption).c_str());
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_move(GTK_WINDOW(window), toPixelsX(layout.x, cx), toPixelsY(layout.y, cy));
    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, toPixelsX(layout.width, cx), toPixelsY(layout.height, cy));
    gtk_container_add(GTK_CONTAINER(window), fixed);

    GList* focusChain = nullptr;
    for (int i = 0; i < layout.controlCount; ++i) {
        const DialogControl& control = layout.controls[i];
        GtkWidget* widget = makeControl(control, cx, cy, &focusChain, window);
        if (!widget) continue;
        gDialog.widgets[i] = widget;
        gtk_fixed_put(GTK_FIXED(fixed), widget, toPixelsX(control.x, cx), toPixelsY(control.y, cy));
    }
    gtk_container_set_focus_chain(GTK_CONTAINER(fixed), focusChain);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), nullptr);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), nullptr);

    gtk_widget_show_all(window);
    // Sent once all widgets are in gDialog, so the procedure can already fill lists, set checks
    // and change texts. Its return value is not used.
    proc(kDialogHandle, WM_INITDIALOG, 0, 0);
    // Comes after WM_INITDIALOG so that it measures the texts and list entries the procedure has
    // just set.
    reportFit();
    if (focusChain) gtk_widget_grab_focus(GTK_WIDGET(focusChain->data));  // the first control that takes it
    g_list_free(focusChain);
    // The procedure may have ended the dialog during WM_INITDIALOG. No loop was there to quit
    // then, so entering one now would wait for an end that has already happened.
    if (!gDialog.ended) gtk_main();

    gtk_widget_destroy(window);
    // From here on dialogGtkSetTexts refuses the handle. The pending events are then run so that
    // the window leaves the screen before the caller goes on.
    gDialog.window = nullptr;
    while (gtk_events_pending()) gtk_main_iteration();
    return gDialog.result;
}

// Answers the few Windows control messages handled here by acting on the GTK widget. A wrong
// handle, an unknown id or an unhandled message gives 0.
intptr_t dialogGtkSendItemMessage(WindowHandle dialog, int controlId, uint32_t message, uintptr_t wParam,
                                  intptr_t lParam) {
    int index = indexOf(controlId);
    if (dialog != kDialogHandle || index < 0 || !gDialog.widgets[index]) return 0;
    GtkWidget* widget = gDialog.widgets[index];
    int kind = gDialog.layout.controls[index].kind;
    if (kind == ControlComboBox) {
        GtkComboBox* combo = GTK_COMBO_BOX(widget);
        switch (message) {
        case CB_ADDSTRING:
            gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget), sjisToUtf8((const char*)lParam).c_str());
            // Returns the new entry's index, then counts it: the first entry gives 0 and leaves
            // the count at 1.
            return gDialog.comboCounts[index]++;
        case CB_SETCURSEL:
            // With three entries 0 to 2 are accepted; 3, or -1 passed as unsigned, clears the
            // selection and returns -1.
            if ((intptr_t)wParam >= 0 && (intptr_t)wParam < gDialog.comboCounts[index]) {
                gtk_combo_box_set_active(combo, (int)wParam);
                return (intptr_t)wParam;
            }
            gtk_combo_box_set_active(combo, -1);
            return -1;
        case CB_GETCURSEL:
            return gtk_combo_box_get_active(combo);
        default:
            return 0;
        }
    }
    if (kind == ControlCheckBox) {
        // Any nonzero state counts as checked. Setting falls through to the final return of 0.
        if (message == BM_SETCHECK) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), wParam != 0);
        if (message == BM_GETCHECK) return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) ? 1 : 0;
    }
    return 0;
}

int dialogGtkEnd(WindowHandle dialog, intptr_t result) {
    // The first call decides the result; later ones return 0 and change nothing.
    if (dialog != kDialogHandle || gDialog.ended) return 0;
    gDialog.ended = 1;
    gDialog.result = result;
    // During WM_INITDIALOG this dialog's loop has not started; the ended flag alone then makes
    // dialogGtkBox skip it.
    if (gtk_main_level() > 0) gtk_main_quit();
    return 1;
}
