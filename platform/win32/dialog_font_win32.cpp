// Dialog fonts by language. The template names one face; the copy shown
// names the face that draws the chosen language on this system, so that
// English never gets a Japanese face and Japanese never gets empty boxes.
#include "platform/win32/dialog_font.h"
#include "platform/win32/win32_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Preferred in order: the user interface faces (Windows 10/11, then older),
// then the template's own face, under its English and its Japanese name,
// then the free faces of Linux systems that Wine sees. Some other faces that
// claim Japanese have no Latin letters, so they come only last.
const wchar_t* const kJapaneseFaces[] = {
    L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic", L"MS PGothic", L"\xff2d\xff33 \xff30\x30b4\x30b7\x30c3\x30af",
    L"IPAPGothic", L"IPAGothic", L"Noto Sans CJK JP", L"VL PGothic", L"TakaoPGothic",
};
constexpr int kFaceChars = LF_FACESIZE;

struct FoundFaces {
    int preferred;  // index into kJapaneseFaces, or a count past it
    wchar_t any[kFaceChars];  // the first other Japanese face
};

int CALLBACK onFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
    FoundFaces* found = (FoundFaces*)data;
    if (font->lfFaceName[0] == L'@') return 1;  // the vertical variants
    for (int i = 0; i < (int)(sizeof kJapaneseFaces / sizeof kJapaneseFaces[0]); ++i)
        if (i < found->preferred && _wcsicmp(font->lfFaceName, kJapaneseFaces[i]) == 0) found->preferred = i;
    if (!found->any[0]) wcsncpy(found->any, font->lfFaceName, kFaceChars - 1);
    return 1;
}

const wchar_t* findJapaneseFace() {
    static FoundFaces found;
    found.preferred = (int)(sizeof kJapaneseFaces / sizeof kJapaneseFaces[0]);
    LOGFONTW wanted = {};
    wanted.lfCharSet = SHIFTJIS_CHARSET;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, onFace, (LPARAM)&found, 0);
    ReleaseDC(nullptr, screen);
    if (found.preferred < (int)(sizeof kJapaneseFaces / sizeof kJapaneseFaces[0])) return kJapaneseFaces[found.preferred];
    return found.any[0] ? found.any : nullptr;
}

// Past a sz_Or_Ord field of a template at `pos`.
size_t skipNameOrOrdinal(const uint8_t* data, uint32_t size, size_t pos) {
    uint16_t first;
    if (pos + 2 > size) return size;
    memcpy(&first, data + pos, 2);
    if (first == 0xFFFF) return pos + 4;
    while (pos + 2 <= size) {
        uint16_t unit;
        memcpy(&unit, data + pos, 2);
        pos += 2;
        if (unit == 0) break;
    }
    return pos;
}

void appendWord(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back((uint8_t)(value & 0xFF));
    out.push_back((uint8_t)(value >> 8));
}

}  // namespace

const wchar_t* japaneseDialogFace() {
    static int searched = 0;
    static const wchar_t* face = nullptr;
    if (!searched) face = findJapaneseFace();
    searched = 1;
    return face;
}

std::vector<uint8_t> dialogTemplateFor(const uint8_t* data, uint32_t size, Language language) {
    std::vector<uint8_t> copy(data, data + size);
    // DLGTEMPLATEEX: version 1, signature 0xFFFF, help id, extended style,
    // style, item count, x, y, cx, cy; then menu, class, title, and the font.
    constexpr size_t kFixedHeader = 26;
    uint16_t version, signature;
    uint32_t style;
    if (size < kFixedHeader) return copy;
    memcpy(&version, data, 2);
    memcpy(&signature, data + 2, 2);
    memcpy(&style, data + 12, 4);
    if (version != 1 || signature != 0xFFFF || !(style & DS_SETFONT)) return copy;
    size_t pos = skipNameOrOrdinal(data, size, kFixedHeader);  // menu
    pos = skipNameOrOrdinal(data, size, pos);                   // class
    pos = skipNameOrOrdinal(data, size, pos);                   // title
    const size_t fontStart = pos;
    pos = skipNameOrOrdinal(data, size, pos + 6);  // point size, weight, italic, charset, face
    const size_t itemsStart = (pos + 3) & ~(size_t)3;
    if (itemsStart > size) return copy;

    const wchar_t* face = language == LanguageJapanese ? japaneseDialogFace() : nullptr;
    std::vector<uint8_t> out(data, data + fontStart);
    if (face) {
        appendWord(out, 9);
        appendWord(out, FW_NORMAL);
        out.push_back(0);
        out.push_back(SHIFTJIS_CHARSET);
    } else {
        // The shell dialog font: DS_SHELLFONT with "MS Shell Dlg 2" at 8 points.
        style |= DS_SHELLFONT;
        memcpy(out.data() + 12, &style, 4);
        face = L"MS Shell Dlg 2";
        appendWord(out, 8);
        appendWord(out, FW_NORMAL);
        out.push_back(0);
        out.push_back(DEFAULT_CHARSET);
    }
    for (const wchar_t* c = face; *c; ++c) appendWord(out, (uint16_t)*c);
    appendWord(out, 0);
    while (out.size() % 4) out.push_back(0);
    out.insert(out.end(), data + itemsStart, data + size);
    return out;
}

void reportDialogFit(HWND dialog) {
    if (!getenv("SNOWLARK_DIALOG_FIT")) return;
    int index = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++index) {
        wchar_t className[32];
        GetClassNameW(child, className, 32);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        const int isButton = _wcsicmp(className, L"Button") == 0;
        const int isCheck = isButton && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
        const int isStatic = _wcsicmp(className, L"Static") == 0 && (style & SS_TYPEMASK) != SS_ICON;
        const int isCombo = _wcsicmp(className, L"ComboBox") == 0;
        if (!isButton && !isStatic && !isCombo) continue;
        HDC dc = GetDC(child);
        HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(child, WM_GETFONT, 0, 0));
        int widest = 0;
        wchar_t text[256];
        // The list's entries, or the control's own text.
        int entries = isCombo ? (int)SendMessageW(child, CB_GETCOUNT, 0, 0) : 1;
        for (int i = 0; i < entries; ++i) {
            if (isCombo) {
                if (SendMessageW(child, CB_GETLBTEXTLEN, i, 0) >= 256) continue;
                SendMessageW(child, CB_GETLBTEXT, i, (LPARAM)text);
            } else {
                GetWindowTextW(child, text, 256);
            }
            SIZE extent = {};
            GetTextExtentPoint32W(dc, text, (int)wcslen(text), &extent);
            if (extent.cx > widest) widest = extent.cx;
        }
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        RECT box;
        GetClientRect(child, &box);
        int room = box.right - box.left;
        // What the control draws beside its text: the check box's box and gap,
        // the button's edges, the list's arrow button.
        if (isCheck) room -= GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE);
        else if (isButton) room -= 4 * GetSystemMetrics(SM_CXEDGE);
        if (isCombo) room -= GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);
        fprintf(stderr, "snowlark: dialog fit %d %d %d\n", index, widest, room);
    }
}
