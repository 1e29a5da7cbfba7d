// Message boxes. The system's box draws in the system's message font, which
// has no Japanese on a system without Japanese fonts linked to it: a text
// with Japanese goes into a box of our own in the Japanese dialog face.
#include "platform/windowing.h"
#include "platform/win32/dialog_font.h"
#include "platform/win32/sjis_text.h"
#include "platform/win32/win32_api.h"

#include <cwchar>
#include <vector>

namespace {

constexpr int kTextId = 100;
constexpr int kMaxTextPixels = 480;  // wider texts wrap

// Works on Shift_JIS bytes: a two-byte character starts with a byte of 0x80 or above, so it is
// caught even when its second byte is in the ASCII range.
int hasNonAscii(const char* text) {
    for (const char* p = text; *p; ++p)
        if ((unsigned char)*p >= 0x80) return 1;
    return 0;
}

INT_PTR CALLBACK boxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    // Escape arrives as IDCANCEL although the box has no such button; every way out ends with
    // IDOK.
    if ((message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) || message == WM_CLOSE) {
        EndDialog(box, IDOK);
        return TRUE;
    }
    return FALSE;
}

// Template fields are little-endian and packed, so they are written byte by byte instead of
// through a struct.
void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back((uint8_t)(value & 0xFF));
    out.push_back((uint8_t)(value >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, (uint16_t)(value & 0xFFFF));
    put16(out, (uint16_t)(value >> 16));
}
void putText(std::vector<uint8_t>& out, const wchar_t* text) {
    for (const wchar_t* c = text; *c; ++c) put16(out, (uint16_t)*c);
    put16(out, 0);
}
void align4(std::vector<uint8_t>& out) {
    while (out.size() % 4) out.push_back(0);
}
void putItem(std::vector<uint8_t>& out, uint32_t style, int x, int y, int cx, int cy, int id, uint16_t atom,
             const wchar_t* text) {
    // Each item must start on a 4-byte boundary counted from the template's start; the texts
    // before it can end on any even offset.
    align4(out);
    put32(out, 0);  // help id
    put32(out, 0);  // extended style
    put32(out, style | WS_CHILD | WS_VISIBLE);
    put16(out, (uint16_t)x);
    put16(out, (uint16_t)y);
    put16(out, (uint16_t)cx);
    put16(out, (uint16_t)cy);
    put32(out, (uint32_t)id);
    // 0xFFFF says that a predefined class number follows instead of a class name.
    put16(out, 0xFFFF);
    put16(out, atom);  // 0x0080 button, 0x0082 static
    putText(out, text);
    put16(out, 0);  // no creation data
}

// The text's size in dialog units of the face at 9 points.
void measure(const wchar_t* face, const wchar_t* text, int* width, int* height) {
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height without internal leading: 9 points at 96 dpi
    // gives -12 pixels.
    HFONT font = CreateFontW(-MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                             SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics;
    GetTextMetricsW(screen, &metrics);
    SIZE letters;
    GetTextExtentPoint32W(screen, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    // The average letter width, rounded, is the horizontal base unit: 312 pixels for 52 letters
    // gives 12, then 13 / 2 = 6. A dialog unit is a quarter of it across and an eighth of the font
    // height down.
    const int cx = (letters.cx / 26 + 1) / 2 > 0 ? (letters.cx / 26 + 1) / 2 : 1;
    const int cy = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
    RECT box = {0, 0, kMaxTextPixels, 0};
    // Only measures: box shrinks or grows to the wrapped text. DT_NOPREFIX matches the static
    // control's SS_NOPREFIX, so an ampersand takes the same room here as on display.
    DrawTextW(screen, text, -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // The font has to leave the device context before it can be deleted.
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    *width = (box.right * 4 + cx - 1) / cx + 2;  // rounded up, and a little room
    *height = (box.bottom * 8 + cy - 1) / cy;
}

// Builds an extended dialog template in memory, field by field in the order the system reads it,
// and shows it modally. Returns 0 when the dialog could not be created, so that the caller can
// fall back.
int japaneseBox(HWND owner, const wchar_t* text, const wchar_t* caption, const wchar_t* face) {
    int textWidth, textHeight;
    measure(face, text, &textWidth, &textHeight);
    constexpr int kMargin = 7, kButtonWidth = 50, kButtonHeight = 14;
    if (textWidth < kButtonWidth) textWidth = kButtonWidth;
    const int width = textWidth + 2 * kMargin;
    // Three margins: above the text, between text and button, and below the button. A text height
    // of 16 gives 16 + 14 + 21 = 51, with the button at 30.
    const int height = textHeight + kButtonHeight + 3 * kMargin;
    std::vector<uint8_t> out;
    put16(out, 1);
    put16(out, 0xFFFF);
    put32(out, 0);  // help id
    put32(out, 0);  // extended style
    put32(out, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
    // Must equal the number of putItem calls below.
    put16(out, 2);  // items
    put16(out, 0);
    put16(out, 0);
    put16(out, (uint16_t)width);
    put16(out, (uint16_t)height);
    put16(out, 0);  // no menu
    put16(out, 0);  // the dialog class
    putText(out, caption);
    // The font block is read only because DS_SETFONT is in the style; its size and face must match
    // those used in measure, or the text would not fit its control.
    put16(out, 9);
    put16(out, FW_NORMAL);
    out.push_back(0);
    out.push_back(SHIFTJIS_CHARSET);
    putText(out, face);
    putItem(out, SS_LEFT | SS_NOPREFIX, kMargin, kMargin, textWidth, textHeight, kTextId, 0x0082, text);
    putItem(out, BS_DEFPUSHBUTTON | WS_TABSTOP, (width - kButtonWidth) / 2, height - kMargin - kButtonHeight,
            kButtonWidth, kButtonHeight, IDOK, 0x0080, L"OK");
    INT_PTR shown = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), (const DLGTEMPLATE*)out.data(), owner,
                                            boxProc, 0);
    return shown != -1;
}

}  // namespace

void platMessageBox(WindowHandle owner, const char* textSjis, const char* captionSjis) {
    wchar_t text[512];
    wchar_t caption[128];
    sjisToWide(textSjis, text, 512);
    sjisToWide(captionSjis, caption, 128);
    const wchar_t* face = japaneseDialogFace();
    // Plain ASCII text, a missing Japanese face or a box that failed to open all end at the
    // system's message box below.
    if (face && (hasNonAscii(textSjis) || hasNonAscii(captionSjis)) &&
        japaneseBox(toHwnd(owner), text, caption, face))
        return;
    MessageBoxW(toHwnd(owner), text, caption, MB_OK);
}
