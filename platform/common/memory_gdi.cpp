/*
 * Keeps drawing contexts and 16-bit pixel sections in two fixed tables and hands out the slot
 * index plus one as the handle, so that 0 can mean none. Pixel calls go from the context handle
 * through its selected bitmap to the section's memory, looking up both handles each time. A
 * context without a live section therefore reads as having no pixels, and drawing on it does
 * nothing.
 */
#include "platform/common/memory_gdi.h"

#include "platform/common/map_pages.h"

#include <cstdlib>
#include <cstring>

namespace memgdi {
namespace {

// Fixed tables: the scene holds at most 48 surfaces plus a few transient
// contexts, so 128 slots leave ample room.
constexpr int kSlots = 128;
Context gContexts[kSlots];
Section gSections[kSlots];

// Sections store the 5-5-5 layout that 16-bit BI_RGB defines.
uint16_t pack555(ColorRef c) {
    // ColorRef holds red in its low byte, the pixel in its top five color bits, so red and blue
    // trade ends: 0x0000FF becomes 0x7C00.
    unsigned r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return (uint16_t)(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

ColorRef unpack555(uint16_t p) {
    unsigned r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
    // The upper bits are repeated below each five-bit value, so that 31 widens to 255 instead of
    // 248 while 0 stays 0.
    return makeColorRef((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
}

uint16_t* pixelAt(DcHandle dc, int x, int y) {
    uint16_t* bits;
    int width, height;
    if (!pixels(dc, &bits, &width, &height)) return nullptr;
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    // Rows lie bottom-up: in a section 4 wide and 3 high, the point (1, 0) is at index 2 * 4 + 1 =
    // 9.
    return bits + (size_t)(height - 1 - y) * (size_t)width + (size_t)x;
}

}  // namespace

DcHandle createContext(int kind, WindowHandle window) {
    for (int i = 0; i < kSlots; ++i) {
        if (gContexts[i].kind == DcFree) {
            gContexts[i] = Context{kind, 0, window};
            return (DcHandle)(i + 1);
        }
    }
    return 0;
}

Context* context(DcHandle dc) {
    if (dc == 0 || dc > (DcHandle)kSlots) return nullptr;
    Context* c = &gContexts[dc - 1];
    return c->kind == DcFree ? nullptr : c;
}

void deleteContext(DcHandle dc) {
    if (Context* c = context(dc)) *c = Context{};
}

BitmapHandle createSection(const BitmapInfoHeader* header, void** bits) {
    // A negative height, which marks a top-down bitmap, is refused because the row arithmetic here
    // assumes bottom-up rows.
    if (!header || header->biBitCount != 16 || header->biWidth <= 0 || header->biHeight <= 0) return 0;
    for (int i = 0; i < kSlots; ++i) {
        if (!gSections[i].inUse) {
            size_t count = (size_t)header->biWidth * (size_t)header->biHeight;
            uint16_t* memory = (uint16_t*)calloc(count, sizeof(uint16_t));
            if (!memory) return 0;
            mapPagesAhead(memory, count * sizeof(uint16_t));  // blackened or drawn whole next
            gSections[i] = Section{1, header->biWidth, header->biHeight, memory};
            if (bits) *bits = memory;
            return (BitmapHandle)(i + 1);
        }
    }
    return 0;
}

Section* section(BitmapHandle bitmap) {
    if (bitmap == 0 || bitmap > (BitmapHandle)kSlots) return nullptr;
    Section* s = &gSections[bitmap - 1];
    return s->inUse ? s : nullptr;
}

void deleteSection(BitmapHandle bitmap) {
    Section* s = section(bitmap);
    if (!s) return;
    free(s->pixels);
    *s = Section{};
    // Contexts still holding the bitmap let go of it; otherwise the next section created in this
    // slot would get the same handle and appear in them.
    for (Context& c : gContexts)
        if (c.selected == bitmap) c.selected = 0;
}

BitmapHandle select(DcHandle dc, BitmapHandle bitmap) {
    Context* c = context(dc);
    if (!c) return 0;
    BitmapHandle previous = c->selected;
    // The handle is stored unchecked, since pixels looks it up at each use; selecting 0 simply
    // leaves the context without pixels.
    c->selected = bitmap;
    return previous;
}

int pixels(DcHandle dc, uint16_t** bits, int* width, int* height) {
    Context* c = context(dc);
    Section* s = c ? section(c->selected) : nullptr;
    if (!s) return 0;
    *bits = s->pixels;
    *width = s->width;
    *height = s->height;
    return 1;
}

ColorRef getPixel(DcHandle dc, int x, int y) {
    uint16_t* p = pixelAt(dc, x, y);
    return p ? unpack555(*p) : 0xFFFFFFFFu;
}

void setPixel(DcHandle dc, int x, int y, ColorRef color) {
    if (uint16_t* p = pixelAt(dc, x, y)) *p = pack555(color);
}

void fillBlack(DcHandle dc, int width, int height) {
    uint16_t* bits;
    int w, h;
    if (!pixels(dc, &bits, &w, &h)) return;
    if (width > w) width = w;
    if (height > h) height = h;
    // Clears the top left part, two bytes a pixel; the rest of a wider row keeps its contents.
    for (int y = 0; y < height; ++y) memset(bits + (size_t)(h - 1 - y) * (size_t)w, 0, (size_t)width * 2);
}

int liveSections() {
    int n = 0;
    for (const Section& s : gSections) n += s.inUse;
    return n;
}

}  // namespace memgdi
