// Checks a BRD block against the bytes it arrived in before anything is read
// from it, and the picture header rules that the loader and the check share.
#pragma once
#include "platform/gdi.h"
#include <cstdint>

// Largest sheet picture accepted, in either direction. The sheet is a table of
// frames for a 640 x 480 screen; a bigger picture would only exhaust memory.
constexpr int32_t kMaxSheetPictureSide = 4096;

// Number of 4-byte colour-table entries that follow the 40-byte header:
// biClrUsed when set, else 2 to the power biBitCount up to 8 bits, else none.
uint32_t sheetColorEntryCount(const BitmapInfoHeader& header);

// Reads the 40-byte header at the start of a picture (no alignment needed).
BitmapInfoHeader readPictureHeader(const uint8_t* picture);

// 1 when every count, offset, table entry and the picture header fit inside
// `size` bytes and agree with each other; 0 otherwise. Reads nothing beyond
// block[size - 1].
int checkSheetBlock(const uint8_t* block, uint32_t size);
