/*
 * Turns the raw sheet resource into heap tables and a drawn 16-bit picture. Order matters: the
 * block is checked first, and the table copy, the picture offset and the drawing then rely on its
 * counts without testing them again. The copied header supplies those counts afterwards, so it
 * must be filled before an offset is worked out. A failed load leaves its partial result in the
 * slot for destroyCharacterSheet to release.
 */
#include "characters/character_sheet.h"

#include "characters/sheet_block.h"
#include "platform/memory.h"
#include "platform/resources.h"
#include "platform/windowing.h"
#include "render/bitmap_resource.h"
#include "texts/texts.h"

#include <cstring>

namespace {

void* copyTable(const uint8_t* from, uint64_t bytes) {
    void* table = platAllocate((size_t)bytes);
    if (table && bytes) memcpy(table, from, (size_t)bytes);
    return table;
}

// The picture is read where it lies in the block, behind the three tables;
// its pixels follow its colour table.
int drawPicture(const uint8_t* picture, uint32_t pictureSize, Surface& target, const PixelFormat& format) {
    BitmapInfoHeader h = readPictureHeader(picture);
    // With biClrUsed 0 at 8 bits there are 256 entries, so the pixels start at 40 + 4 * 256 =
    // 1064.
    uint32_t pixelOffset = 40 + 4 * sheetColorEntryCount(h);
    return drawPackedBmp(format, picture, pictureSize, pixelOffset, surfaceBits(target), surfaceWidth(target),
                         surfaceHeight(target), 0, 0);
}

// A damaged block or a failed allocation fails the set-up like a surface
// that cannot be made.
int refuse(const TextTable& texts) {
    platMessageBox(0, textOf(texts, TextSurfaceCreateFailed), textOf(texts, TextCaptionCheck));
    return 0;
}

}  // namespace

int readSheetTables(CharacterSheet* sheet, const uint8_t* block) {
    // The table pointers must be null or owned by the sheet on entry, since they are freed before
    // being replaced.
    freeSheetTables(sheet);
    memcpy(sheet->header, block, kSheetHeaderBytes);
    const uint8_t* p = block + kSheetHeaderBytes;
    uint64_t startsBytes = 4 * (uint64_t)sheetSequenceCount(*sheet);
    uint64_t listBytes = 2 * (uint64_t)sheetFrameListLength(*sheet);
    uint64_t rectBytes = 16 * (uint64_t)sheetRectCount(*sheet);
    sheet->sequenceStarts = (int32_t*)copyTable(p, startsBytes);
    if (!sheet->sequenceStarts) return 0;
    p += startsBytes;
    sheet->frameLists = (uint16_t*)copyTable(p, listBytes);
    if (!sheet->frameLists) return 0;
    p += listBytes;
    // An odd frame list length leaves the rectangles off a 4-byte boundary in the block; the byte
    // copy gives them an aligned home.
    sheet->frameRects = (FrameRect*)copyTable(p, rectBytes);
    return sheet->frameRects ? 1 : 0;
}

// For 10 sequences, 30 list entries and 5 rectangles this gives 28 + 40 + 60 + 80 = 208. The sum
// is 64-bit so that large counts cannot wrap.
uint64_t sheetPictureOffset(const CharacterSheet& sheet) {
    return kSheetHeaderBytes + 4 * (uint64_t)sheetSequenceCount(sheet) + 2 * (uint64_t)sheetFrameListLength(sheet) +
           16 * (uint64_t)sheetRectCount(sheet);
}

void freeSheetTables(CharacterSheet* sheet) {
    if (!sheet) return;
    platFree(sheet->sequenceStarts);
    sheet->sequenceStarts = nullptr;
    platFree(sheet->frameLists);
    sheet->frameLists = nullptr;
    platFree(sheet->frameRects);
    sheet->frameRects = nullptr;
}

void destroyCharacterSheet(CharacterSheet** slot) {
    if (!slot || !*slot) return;
    freeSheetTables(*slot);
    platFree(*slot);
    *slot = nullptr;
}

int loadCharacterSheet(CharacterSheet** slot, Surface* picture, const PixelFormat& format, const TextTable& texts) {
    destroyCharacterSheet(slot);
    *slot = (CharacterSheet*)platAllocate(sizeof(CharacterSheet));
    if (!*slot) {
        platMessageBox(0, textOf(texts, TextBrdLoadFailed), textOf(texts, TextCaptionBrdLoad));
        return 0;
    }
    // readSheetTables frees the old tables first, so the pointers must start out null.
    memset(*slot, 0, sizeof **slot);
    CharacterSheet& sheet = **slot;

    const uint8_t* block = nullptr;
    uint32_t size = 0;
    if (!platFindResource(ResourceRcdata, kSheetResourceId, &block, &size)) return 0;
    if (!checkSheetBlock(block, size)) return refuse(texts);
    if (!readSheetTables(&sheet, block)) return refuse(texts);

    const uint8_t* pictureBytes = block + sheetPictureOffset(sheet);
    BitmapInfoHeader h = readPictureHeader(pictureBytes);
    // createSurface shows its own message when it fails.
    if (!createSurface(picture, 16, h.biWidth, h.biHeight, texts)) return 0;
    return drawPicture(pictureBytes, (uint32_t)sheetPictureSize(sheet), *picture, format) ? 1 : refuse(texts);
}
