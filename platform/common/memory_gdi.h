// Memory drawing contexts and 16-bit DIB sections held in process memory.
// Both platforms use these; only presentation differs.
#pragma once
#include "platform/gdi.h"

namespace memgdi {

enum DcKind : int { DcFree = 0, DcMemory = 1, DcScreen = 2, DcWindow = 3 };

struct Section {
    int inUse;
    int width;   // pixels per row
    int height;  // rows, stored bottom-up
    uint16_t* pixels;
};

struct Context {
    int kind;
    BitmapHandle selected;
    WindowHandle window;  // for window contexts
};

DcHandle createContext(int kind, WindowHandle window);
void deleteContext(DcHandle dc);
Context* context(DcHandle dc);
BitmapHandle createSection(const BitmapInfoHeader* header, void** bits);
void deleteSection(BitmapHandle bitmap);
Section* section(BitmapHandle bitmap);
BitmapHandle select(DcHandle dc, BitmapHandle bitmap);
int pixels(DcHandle dc, uint16_t** bits, int* width, int* height);
ColorRef getPixel(DcHandle dc, int x, int y);
void setPixel(DcHandle dc, int x, int y, ColorRef color);
void fillBlack(DcHandle dc, int width, int height);
int liveSections();  // sections not yet deleted, for leak checks

}  // namespace memgdi
