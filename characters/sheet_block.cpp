#include "characters/sheet_block.h"

#include "characters/actor_tables.h"
#include "characters/character_sheet.h"

#include <cstring>

namespace {

constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;

int32_t readInt32(const uint8_t* p) {
    uint32_t v = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
    return (int32_t)v;
}

uint16_t readUint16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

// The picture header must describe a bottom-up 8-bit picture of a sane size
// whose colour table and pixel data lie inside the picture's bytes.
int checkPicture(const uint8_t* picture, uint64_t pictureSize) {
    if (pictureSize < kInfoHeaderBytes) return 0;
    BitmapInfoHeader h = readPictureHeader(picture);
    if (h.biSize != kInfoHeaderBytes) return 0;
    if (h.biWidth <= 0 || h.biWidth > kMaxSheetPictureSide) return 0;
    if (h.biHeight <= 0 || h.biHeight > kMaxSheetPictureSide) return 0;
    // The pictures this program can draw: 8 bits per pixel, plain or run-length.
    if (h.biBitCount != 8 || (h.biCompression != kBiRgb && h.biCompression != kBiRle8)) return 0;
    uint64_t entries = sheetColorEntryCount(h);
    if (entries > 256) return 0;  // the transfer record holds 256 entries
    uint64_t pixelStart = kInfoHeaderBytes + 4 * entries;
    if (pixelStart > pictureSize) return 0;
    uint64_t pixelBytes = pictureSize - pixelStart;
    if (h.biSizeImage > pixelBytes) return 0;
    if (h.biCompression == kBiRgb) {
        uint64_t stride = ((uint64_t)h.biWidth * h.biBitCount + 31) / 32 * 4;
        if (stride * (uint64_t)h.biHeight > pixelBytes) return 0;
    }
    return 1;
}

}  // namespace

uint32_t sheetColorEntryCount(const BitmapInfoHeader& header) {
    if (header.biClrUsed != 0) return header.biClrUsed;
    if (header.biBitCount <= 8) return 1u << header.biBitCount;
    return 0;
}

BitmapInfoHeader readPictureHeader(const uint8_t* picture) {
    BitmapInfoHeader h;
    memcpy(&h, picture, sizeof h);  // the block is little-endian like the host
    return h;
}

int checkSheetBlock(const uint8_t* block, uint32_t size) {
    if (!block || size < kSheetHeaderBytes) return 0;
    int32_t rects = readInt32(block + 4 * SheetRectCount);
    int32_t sequences = readInt32(block + 4 * SheetSequenceCount);
    int32_t listLength = readInt32(block + 4 * SheetFrameListLength);
    int32_t pictureSize = readInt32(block + 4 * SheetPictureSize);
    if (rects < 0 || sequences < 0 || listLength < 0 || pictureSize < 0) return 0;
    // The actors look up every sequence the animation index names.
    if (sequences < animationSequencesNeeded()) return 0;

    uint64_t startsAt = kSheetHeaderBytes;
    uint64_t listsAt = startsAt + 4 * (uint64_t)sequences;
    uint64_t rectsAt = listsAt + 2 * (uint64_t)listLength;
    uint64_t pictureAt = rectsAt + 16 * (uint64_t)rects;
    uint64_t end = pictureAt + (uint64_t)pictureSize;
    if (end > size) return 0;

    const uint8_t* picture = block + pictureAt;
    if (!checkPicture(picture, (uint64_t)pictureSize)) return 0;
    BitmapInfoHeader h = readPictureHeader(picture);

    for (int32_t r = 0; r < rects; ++r) {
        const uint8_t* p = block + rectsAt + 16 * (uint64_t)r;
        int32_t left = readInt32(p), top = readInt32(p + 4), right = readInt32(p + 8), bottom = readInt32(p + 12);
        if (left < 0 || top < 0 || right < left || bottom < top) return 0;
        if (right > h.biWidth || bottom > h.biHeight) return 0;
    }

    const uint8_t* lists = block + listsAt;
    for (int32_t i = 0; i < listLength; ++i) {
        uint16_t entry = readUint16(lists + 2 * (uint64_t)i);
        if (entry < kFrameMarkerFirst && entry >= (uint32_t)rects) return 0;
    }

    for (int32_t s = 0; s < sequences; ++s) {
        int32_t start = readInt32(block + startsAt + 4 * (uint64_t)s);
        if (start == -1) continue;
        if (start < 0 || start >= listLength) return 0;
        // The list must be closed by a marker inside the table, and its frame
        // position must fit the actor's 16-bit counter.
        int32_t marker = start;
        while (marker < listLength && readUint16(lists + 2 * (uint64_t)marker) < kFrameMarkerFirst) ++marker;
        if (marker == listLength) return 0;
        if (marker - start > INT16_MAX + 1) return 0;
    }
    return 1;
}
