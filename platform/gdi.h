// Drawing contexts and DIB sections: the platform half of a surface, plus the
// few per-pixel calls the pixel-format probe needs and the frame presentation.
#pragma once
#include "platform/handles.h"
#include <cstddef>

struct BitmapInfoHeader {  // the 40-byte BMP info header, little-endian layout
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40, "BMP info header is 40 bytes");

struct RgbQuad {
    uint8_t blue, green, red, reserved;
};

using ColorRef = uint32_t;  // 0x00BBGGRR
inline ColorRef makeColorRef(unsigned r, unsigned g, unsigned b) {
    return (ColorRef)((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Screen and memory contexts. A memory context draws into the section
// selected into it.
DcHandle platGetScreenDc();
void platReleaseScreenDc(DcHandle dc);
DcHandle platCreateMemoryDc(DcHandle compatibleWith);  // 0 failed
void platDeleteDc(DcHandle dc);
DcHandle platGetWindowDc(WindowHandle window);  // held for the process's life

// A 16-bit bottom-up DIB section described by `header`; stores the address of
// its pixel memory in *bits. 0 failed.
BitmapHandle platCreateDibSection(DcHandle dc, const BitmapInfoHeader* header, void** bits);
void platDeleteBitmap(BitmapHandle bitmap);
// Selects the section into the context; returns the previously selected one.
BitmapHandle platSelectBitmap(DcHandle dc, BitmapHandle bitmap);
// The pixel memory of the section selected into dc, for portable pixel code.
int platDcPixels(DcHandle dc, uint16_t** bits, int* width, int* height);  // 1 ok

// Per-pixel access in picture coordinates (top-down), colour in 0x00BBGGRR.
ColorRef platGetPixel(DcHandle dc, int x, int y);
void platSetPixel(DcHandle dc, int x, int y, ColorRef color);
void platFillBlack(DcHandle dc, int width, int height);

// Copies width x height 16-bit pixels of the memory context `source` to the
// window of `windowDc`: one presentation of a finished frame.
void platPresent(DcHandle windowDc, DcHandle source, int width, int height);
// Stretches srcWidth x srcHeight pixels of `source` over dstWidth x dstHeight
// of the window of `windowDc`, from the top-left corner.
void platStretchToWindow(DcHandle windowDc, DcHandle source, int srcWidth, int srcHeight, int dstWidth, int dstHeight);

// A font handle: created at set-up and deleted at teardown; nothing draws
// with it. Face name in Shift_JIS. 0 failed.
uintptr_t platCreateFont(int height, int weight, const char* faceSjis);
void platDeleteFont(uintptr_t font);
