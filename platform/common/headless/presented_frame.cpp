// Presentation for a platform whose loop takes each frame from the back
// buffer; the rest of the drawing is shared with the desktop
// (common/memory_gdi_calls.cpp).
#include "platform/common/headless/presented_frame.h"

#include "platform/common/memory_gdi.h"
#include "platform/gdi.h"

namespace {

const uint16_t* gPresented = nullptr;
int gPresentedWidth = 0;
int gPresentedHeight = 0;

}  // namespace

namespace presented {

int frame(const uint16_t** bits, int* width, int* height) {
    if (!gPresented) return 0;
    *bits = gPresented;
    *width = gPresentedWidth;
    *height = gPresentedHeight;
    return 1;
}

}  // namespace presented

DcHandle platGetWindowDc(WindowHandle window) { return memgdi::createContext(memgdi::DcWindow, window); }

void platDeleteBitmap(BitmapHandle bitmap) {
    // A released back buffer is no frame to take any more.
    memgdi::Section* section = memgdi::section(bitmap);
    if (section && section->pixels == gPresented) gPresented = nullptr;
    memgdi::deleteSection(bitmap);
}

void platPresent(DcHandle windowDc, DcHandle source, int width, int height) {
    (void)windowDc;
    uint16_t* bits;
    int w, h;
    if (!memgdi::pixels(source, &bits, &w, &h) || w != width || h != height) return;
    gPresented = bits;
    gPresentedWidth = w;
    gPresentedHeight = h;
}

// Only the preview stretches, and these platforms show none.
void platStretchToWindow(DcHandle windowDc, DcHandle source, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    (void)windowDc;
    (void)source;
    (void)srcWidth;
    (void)srcHeight;
    (void)dstWidth;
    (void)dstHeight;
}
