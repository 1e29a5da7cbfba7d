// Resources of the executable, compiled in by the resource script. A bitmap
// resource holds a BMP without its 14-byte file header; the picture decoder
// reads whole BMP files, so each bitmap is handed out once with the header put
// back in front, kept for the rest of the process.
#include "platform/resources.h"

#include "platform/memory.h"
#include "platform/win32/win32_api.h"

#include <cstring>

namespace {

struct BitmapFile {
    int id;
    const uint8_t* data;
    uint32_t size;
};

constexpr int kMaxBitmaps = 16;
BitmapFile gBitmapFiles[kMaxBitmaps];

uint32_t read32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t read16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

void write32(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

// Where the pixels start in a packed DIB: after the header and colour table.
uint64_t packedPixelOffset(const uint8_t* dib, uint32_t size) {
    if (size < 12) return size;
    uint32_t headerSize = read32(dib);
    if (headerSize == 12) {
        uint16_t bits = read16(dib + 10);
        return 12 + (bits <= 8 ? (3ull << bits) : 0);
    }
    if (size < 40 || headerSize < 40) return size;
    uint16_t bits = read16(dib + 14);
    uint32_t compression = read32(dib + 16);
    uint32_t used = read32(dib + 32);
    uint64_t colors = used ? used : (bits <= 8 ? (1ull << bits) : 0);
    uint64_t masks = (headerSize == 40 && compression == 3) ? 12 : 0;  // BI_BITFIELDS
    return headerSize + masks + colors * 4;
}

int rawResource(LPCWSTR type, int id, const uint8_t** data, uint32_t* size) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!found) return 0;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return 0;
    *data = (const uint8_t*)bytes;
    *size = SizeofResource(module, found);
    return 1;
}

int bitmapFile(int id, const uint8_t** data, uint32_t* size) {
    for (const BitmapFile& f : gBitmapFiles)
        if (f.data && f.id == id) {
            *data = f.data;
            *size = f.size;
            return 1;
        }
    const uint8_t* dib = nullptr;
    uint32_t dibSize = 0;
    if (!rawResource(MAKEINTRESOURCEW(2), id, &dib, &dibSize)) return 0;
    BitmapFile* slot = nullptr;
    for (BitmapFile& f : gBitmapFiles)
        if (!f.data) {
            slot = &f;
            break;
        }
    if (!slot || dibSize > 0x7FFFFFFF - 14) return 0;
    uint8_t* file = (uint8_t*)platAllocate(dibSize + 14);
    if (!file) return 0;
    uint64_t offset = 14 + packedPixelOffset(dib, dibSize);
    file[0] = 'B';
    file[1] = 'M';
    write32(file + 2, dibSize + 14);
    write32(file + 6, 0);
    write32(file + 10, (uint32_t)(offset < 0xFFFFFFFFull ? offset : 0xFFFFFFFFull));
    memcpy(file + 14, dib, dibSize);
    *slot = BitmapFile{id, file, dibSize + 14};
    *data = file;
    *size = dibSize + 14;
    return 1;
}

}  // namespace

int platFindResource(int type, int id, const uint8_t** data, uint32_t* size) {
    if (!data || !size) return 0;
    if (type == ResourceBitmap) return bitmapFile(id, data, size);
    return rawResource(MAKEINTRESOURCEW(type), id, data, size);
}
