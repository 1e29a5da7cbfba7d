// Drawing contexts, DIB sections and presentation with GDI. Surfaces are real
// DIB sections whose pixel memory the portable code reads and writes; every
// GDI call into one is flushed before it returns, so that its pixels are seen.
#include "platform/gdi.h"

#include "platform/win32/saver_screen.h"
#include "platform/win32/sjis_text.h"
#include "platform/win32/win32_api.h"

// Wraps GDI contexts, bitmaps and fonts as opaque handles, with 0 for none. A frame is drawn into
// a DIB section selected into a memory context, either by GDI calls or directly through the
// pointer from platDcPixels, and then copied to a window by platPresent or platStretchToWindow.
// The bitmap must be selected before its pixels are asked for, and selected out again before it is
// deleted. Nothing is remembered here between calls; the saver window is looked up at each
// presentation.
DcHandle platGetScreenDc() { return (DcHandle)GetDC(nullptr); }

void platReleaseScreenDc(DcHandle dc) {
    if (dc) ReleaseDC(nullptr, toHdc(dc));
}

DcHandle platCreateMemoryDc(DcHandle compatibleWith) { return (DcHandle)CreateCompatibleDC(toHdc(compatibleWith)); }

void platDeleteDc(DcHandle dc) {
    if (dc) DeleteDC(toHdc(dc));
}

DcHandle platGetWindowDc(WindowHandle window) { return (DcHandle)GetDC(toHwnd(window)); }

BitmapHandle platCreateDibSection(DcHandle dc, const BitmapInfoHeader* header, void** bits) {
    if (!header || !bits) return 0;
    BITMAPINFO info{};
    static_assert(sizeof(BITMAPINFOHEADER) == sizeof(BitmapInfoHeader), "same 40-byte header");
    // Size and plane count are set here whatever the caller's header says. The sign of biHeight
    // passes through: -480 makes a top-down bitmap whose first row is the top one, +480 a
    // bottom-up one.
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = header->biWidth;
    info.bmiHeader.biHeight = header->biHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = header->biBitCount;
    info.bmiHeader.biCompression = header->biCompression;
    info.bmiHeader.biSizeImage = header->biSizeImage;
    info.bmiHeader.biClrUsed = header->biClrUsed;
    info.bmiHeader.biClrImportant = header->biClrImportant;
    *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(toHdc(dc), &info, DIB_RGB_COLORS, bits, nullptr, 0);
    if (!bitmap) *bits = nullptr;
    return (BitmapHandle)bitmap;
}

void platDeleteBitmap(BitmapHandle bitmap) {
    if (bitmap) DeleteObject((HGDIOBJ)bitmap);
}

// Returns the bitmap selected before; keep it and select it back, since GDI does not delete a
// bitmap that a context still holds.
BitmapHandle platSelectBitmap(DcHandle dc, BitmapHandle bitmap) {
    return (BitmapHandle)SelectObject(toHdc(dc), (HGDIOBJ)bitmap);
}

// Returns 0 with the outputs untouched unless a 16-bit DIB section is selected. The row length is
// not reported: DIB rows are padded to 4 bytes, so 5 pixels take 12 bytes, not 10.
int platDcPixels(DcHandle dc, uint16_t** bits, int* width, int* height) {
    HGDIOBJ selected = GetCurrentObject(toHdc(dc), OBJ_BITMAP);
    DIBSECTION section{};
    // A plain bitmap (the 1 x 1 one of a fresh memory context) answers with a
    // BITMAP only: it has no pixel memory of ours.
    if (!selected || GetObjectW(selected, sizeof section, &section) != (int)sizeof section) return 0;
    if (section.dsBm.bmBitsPixel != 16 || !section.dsBm.bmBits) return 0;
    // GDI may batch its drawing; without this the caller could read pixels from before the last
    // calls.
    GdiFlush();
    *bits = (uint16_t*)section.dsBm.bmBits;
    *width = section.dsBm.bmWidth;
    *height = section.dsBm.bmHeight < 0 ? -section.dsBm.bmHeight : section.dsBm.bmHeight;
    return 1;
}

ColorRef platGetPixel(DcHandle dc, int x, int y) {
    GdiFlush();
    return (ColorRef)GetPixel(toHdc(dc), x, y);
}

void platSetPixel(DcHandle dc, int x, int y, ColorRef color) {
    SetPixel(toHdc(dc), x, y, (COLORREF)color);
    GdiFlush();
}

void platFillBlack(DcHandle dc, int width, int height) {
    PatBlt(toHdc(dc), 0, 0, width, height, BLACKNESS);
    GdiFlush();
}

void platPresent(DcHandle windowDc, DcHandle source, int width, int height) {
    HDC target = toHdc(windowDc);
    HWND window = WindowFromDC(target);
    // The null test matters: a context without a window and an absent saver window would otherwise
    // compare equal.
    if (window && window == saverScreenWindow()) {
        // On a 1920 x 1080 primary monitor the 640 x 480 frame becomes 1440 x 1080, with 240
        // pixels left over on either side that this call does not paint.
        FramePlacement p = saverFramePlacement(window);
        // The stretch mode belongs to the context, and a fresh one starts with a mode that
        // combines the colours of dropped rows when shrinking, so it is set before each stretch.
        SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, p.x, p.y, p.width, p.height, toHdc(source), 0, 0, width, height, SRCCOPY);
    } else {
        BitBlt(target, 0, 0, width, height, toHdc(source), 0, 0, SRCCOPY);
    }
    GdiFlush();
}

void platStretchToWindow(DcHandle windowDc, DcHandle source, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    HDC target = toHdc(windowDc);
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, 0, 0, dstWidth, dstHeight, toHdc(source), 0, 0, srcWidth, srcHeight, SRCCOPY);
    GdiFlush();
}

uintptr_t platCreateFont(int height, int weight, const char* faceSjis) {
    wchar_t face[LF_FACESIZE];
    sjisToWide(faceSjis, face, LF_FACESIZE);
    return (uintptr_t)CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

void platDeleteFont(uintptr_t font) {
    if (font) DeleteObject((HGDIOBJ)font);
}
