// The drawing calls that the desktop and the recorder answer alike, on memory
// contexts and DIB sections in plain process memory. Each keeps its own
// platDeleteBitmap and window side; the scripted platform answers these itself,
// so that tests can make them fail.
#include "platform/common/memory_gdi.h"
#include "platform/gdi.h"

DcHandle platGetScreenDc() { return memgdi::createContext(memgdi::DcScreen, 0); }
void platReleaseScreenDc(DcHandle dc) { memgdi::deleteContext(dc); }
DcHandle platCreateMemoryDc(DcHandle compatibleWith) {
    (void)compatibleWith;
    return memgdi::createContext(memgdi::DcMemory, 0);
}
void platDeleteDc(DcHandle dc) { memgdi::deleteContext(dc); }
BitmapHandle platCreateDibSection(DcHandle dc, const BitmapInfoHeader* header, void** bits) {
    (void)dc;
    return memgdi::createSection(header, bits);
}
BitmapHandle platSelectBitmap(DcHandle dc, BitmapHandle bitmap) { return memgdi::select(dc, bitmap); }
int platDcPixels(DcHandle dc, uint16_t** bits, int* width, int* height) { return memgdi::pixels(dc, bits, width, height); }
ColorRef platGetPixel(DcHandle dc, int x, int y) { return memgdi::getPixel(dc, x, y); }
void platSetPixel(DcHandle dc, int x, int y, ColorRef color) { memgdi::setPixel(dc, x, y, color); }
void platFillBlack(DcHandle dc, int width, int height) { memgdi::fillBlack(dc, width, height); }

// Nothing draws with the scene's font; a handle that exists is all it needs.
uintptr_t platCreateFont(int height, int weight, const char* faceSjis) {
    (void)weight;
    (void)faceSjis;
    return height > 0 ? 1 : 0;
}
void platDeleteFont(uintptr_t font) { (void)font; }
