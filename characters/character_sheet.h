// The character sheet: the frame rectangles, the frame lists that string them
// into animation sequences, and the sheet picture, all read from one raw
// resource (the BRD block) at set-up.
#pragma once
#include "render/surface.h"

#include <cstdint>

constexpr int kSheetResourceId = 300;

// Frame lists: an entry below kFrameMarkerFirst is a frame number; a marker
// ends a list and says what follows the last frame.
constexpr uint16_t kFrameMarkerFirst = 0xFFF0;
constexpr uint16_t kMarkerHoldLast = 0xFFFE;  // stay on the last frame
constexpr uint16_t kMarkerRestart = 0xFFFF;   // any other marker: back to the first entry

struct FrameRect {
    int32_t left, top, right, bottom;  // picture pixels from the top-left; right and bottom exclusive
};

// Positions in the block's 28-byte header (seven 32-bit words).
enum SheetHeaderWord : int {
    SheetRectCount = 3,
    SheetSequenceCount = 4,
    SheetFrameListLength = 5,
    SheetPictureSize = 6,
    SheetHeaderWords = 7,
};
constexpr uint32_t kSheetHeaderBytes = 28;

struct CharacterSheet {
    int32_t header[SheetHeaderWords];  // the block's first 28 bytes as they stand
    int32_t* sequenceStarts;           // sequenceCount entries; -1: a sequence without frames
    uint16_t* frameLists;              // frameListLength entries
    FrameRect* frameRects;             // rectCount entries
};

inline int32_t sheetRectCount(const CharacterSheet& s) { return s.header[SheetRectCount]; }
inline int32_t sheetSequenceCount(const CharacterSheet& s) { return s.header[SheetSequenceCount]; }
inline int32_t sheetFrameListLength(const CharacterSheet& s) { return s.header[SheetFrameListLength]; }
inline int32_t sheetPictureSize(const CharacterSheet& s) { return s.header[SheetPictureSize]; }

// Reads RCDATA 300 into a sheet made in *slot (one already there is freed
// first) and makes and fills the sheet's picture in `format`. 1 ok, 0 failed
// (a message box has been shown unless the resource is missing); what was made
// stays in place for the teardown. The shapes' mask, white where the picture
// is exactly black, is not made: the blit that cuts the snow works it out
// (blitAndShapeMask).
int loadCharacterSheet(CharacterSheet** slot, Surface* picture, const PixelFormat& format, const TextTable& texts);

// Copies a block that checkSheetBlock accepted into the sheet's own tables.
// 1 ok, 0 when a table cannot be allocated (the tables made so far stay).
// The picture is not copied: it is drawn from the block, at
// sheetPictureOffset, into the sheet's surface.
int readSheetTables(CharacterSheet* sheet, const uint8_t* block);
// Where the packed picture (header, colour table, pixels) starts in the block.
uint64_t sheetPictureOffset(const CharacterSheet& sheet);
void freeSheetTables(CharacterSheet* sheet);
void destroyCharacterSheet(CharacterSheet** slot);
