// Dialog templates kept as text resources: the dialog's frame and its
// controls in tab order, positions and sizes in dialog units, texts in
// Shift_JIS.
//
//   DIALOG x y width height points "font face" "caption"
//   <KIND> id x y width height "text" [SS_CENTERIMAGE]
//
// KIND is DEFPUSHBUTTON, PUSHBUTTON, COMBOBOX, LTEXT, AUTOCHECKBOX or ICON
// (whose text is the icon resource number). Lines starting with '#' are
// comments.
#pragma once
#include <cstdint>

enum DialogControlKind : int {
    ControlDefPushButton,
    ControlPushButton,
    ControlComboBox,
    ControlLabel,
    ControlCheckBox,
    ControlIcon,
};

struct DialogControl {
    int kind;
    int id;
    int x, y, width, height;
    char text[96];
    int centerVertically;
};

struct DialogTemplate {
    int x, y, width, height;
    int fontPoints;
    char fontFace[64];
    char caption[96];
    int controlCount;
    DialogControl controls[24];
};

// 1 when the whole text parsed, 0 on any malformed line.
int parseDialogTemplate(const uint8_t* data, uint32_t size, DialogTemplate* out);
const DialogControl* findDialogControl(const DialogTemplate* dialog, int id);
