#include "characters/character_sheet.h"

#include "characters/sheet_block.h"
#include "characters/sheet_mask.h"
#include "platform/memory.h"
#include "platform/resources.h"
#include "platform/windowing.h"
#include "render/bitmap_resource.h"
#include "texts/texts.h"

#include <cstring>

namespace {

constexpr uint32_t kFileHeaderBytes = 14;

void* copyTable(const uint8_t* from, uint64_t bytes) {
    void* table = platAllocate((size_t)bytes);
    if (table && bytes) memcpy(table, from, (size_t)bytes);
    return table;
}

void putUint32(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

// The decoder reads BMP files: put a file header in front of the packed
// picture, pointing at the pixel data behind the colour table.
int drawPicture(const uint8_t* picture, uint32_t pictureSize, Surface& target, const PixelFormat& format) {
    BitmapInfoHeader h = readPictureHeader(picture);
    uint32_t pixelOffset = kFileHeaderBytes + 40 + 4 * sheetColorEntryCount(h);
    uint32_t fileSize = kFileHeaderBytes + pictureSize;
    uint8_t* file = (uint8_t*)platAllocate(fileSize);
    if (!file) return 0;
    memset(file, 0, kFileHeaderBytes);
    file[0] = 'B';
    file[1] = 'M';
    putUint32(file + 2, fileSize);
    putUint32(file + 10, pixelOffset);
    memcpy(file + kFileHeaderBytes, picture, pictureSize);
    int drawn = drawBmpFile(format, file, fileSize, surfaceBits(target), surfaceWidth(target), surfaceHeight(target), 0, 0);
    platFree(file);
    return drawn;
}

// A damaged block or a failed allocation fails the set-up like a surface
// that cannot be made.
int refuse(const TextTable& texts) {
    platMessageBox(0, textOf(texts, TextSurfaceCreateFailed), textOf(texts, TextCaptionCheck));
    return 0;
}

}  // namespace

int readSheetTables(CharacterSheet* sheet, const uint8_t* block) {
    freeSheetTables(sheet);
    memcpy(sheet->header, block, kSheetHeaderBytes);
    const uint8_t* p = block + kSheetHeaderBytes;
    uint64_t startsBytes = 4 * (uint64_t)sheetSequenceCount(*sheet);
    uint64_t listBytes = 2 * (uint64_t)sheetFrameListLength(*sheet);
    uint64_t rectBytes = 16 * (uint64_t)sheetRectCount(*sheet);
    uint64_t pictureBytes = (uint64_t)sheetPictureSize(*sheet);
    sheet->sequenceStarts = (int32_t*)copyTable(p, startsBytes);
    if (!sheet->sequenceStarts) return 0;
    p += startsBytes;
    sheet->frameLists = (uint16_t*)copyTable(p, listBytes);
    if (!sheet->frameLists) return 0;
    p += listBytes;
    sheet->frameRects = (FrameRect*)copyTable(p, rectBytes);
    if (!sheet->frameRects) return 0;
    p += rectBytes;
    sheet->picture = (uint8_t*)copyTable(p, pictureBytes);
    return sheet->picture ? 1 : 0;
}

void freeSheetTables(CharacterSheet* sheet) {
    if (!sheet) return;
    platFree(sheet->sequenceStarts);
    sheet->sequenceStarts = nullptr;
    platFree(sheet->frameLists);
    sheet->frameLists = nullptr;
    platFree(sheet->frameRects);
    sheet->frameRects = nullptr;
    platFree(sheet->picture);
    sheet->picture = nullptr;
}

void destroyCharacterSheet(CharacterSheet** slot) {
    if (!slot || !*slot) return;
    freeSheetTables(*slot);
    platFree(*slot);
    *slot = nullptr;
}

int loadCharacterSheet(CharacterSheet** slot, Surface* picture, Surface* mask, const PixelFormat& format,
                       const TextTable& texts) {
    destroyCharacterSheet(slot);
    *slot = (CharacterSheet*)platAllocate(sizeof(CharacterSheet));
    if (!*slot) {
        platMessageBox(0, textOf(texts, TextBrdLoadFailed), textOf(texts, TextCaptionBrdLoad));
        return 0;
    }
    memset(*slot, 0, sizeof **slot);
    CharacterSheet& sheet = **slot;

    const uint8_t* block = nullptr;
    uint32_t size = 0;
    if (!platFindResource(ResourceRcdata, kSheetResourceId, &block, &size)) return 0;
    if (!checkSheetBlock(block, size)) return refuse(texts);
    if (!readSheetTables(&sheet, block)) return refuse(texts);

    BitmapInfoHeader h = readPictureHeader(sheet.picture);
    // createSurface shows its own message when it fails.
    if (!createSurface(picture, 16, h.biWidth, h.biHeight, texts)) return 0;
    if (!createSurface(mask, 16, h.biWidth, h.biHeight, texts)) return 0;
    if (!drawPicture(sheet.picture, (uint32_t)sheetPictureSize(sheet), *picture, format)) return refuse(texts);
    platFree(sheet.picture);
    sheet.picture = nullptr;

    buildSheetMask(format, surfaceBits(*mask), surfaceBits(*picture),
                   (uint32_t)surfaceWidth(*mask) * (uint32_t)surfaceHeight(*mask));
    return 1;
}
