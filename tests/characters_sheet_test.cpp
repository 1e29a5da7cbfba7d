// Loading the BRD block: the tables it yields, the picture drawn into the
// sheet surface, the shapes it cuts out of the snow, and the blocks it refuses.
#include "characters/character_sheet.h"
#include "characters/sheet_block.h"
#include "render/blit.h"
#include "characters_fixture.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace chars;

// The snow a character cuts: a strip of white the sheet's size, cut as the
// actors cut the settled snow, read at picture (x, y).
uint16_t snowLeftAt(const Stage& stage, int x, int y) {
    // The strip has the sheet's size and both offsets are 0, so a strip pixel and the sheet pixel
    // that cuts it share the same position. Where the sheet is not black the snow becomes 0; where
    // it is black the white stays.
    const Surface& sheet = stage.sheetPicture;
    const int width = surfaceWidth(sheet), height = surfaceHeight(sheet);
    std::vector<uint16_t> snow((size_t)width * (size_t)height, 0x7FFF);
    blitAndShapeMask(snow.data(), width, height, 0, 0, nullptr, 0x0000, 0x7FFF, 1, surfaceBits(sheet), width, height,
                     0, 0, width, height, 1);
    // Rows are stored bottom-up while y counts from the top. On the 16 x 8 sheet, picture position
    // (1, 2) is element (8 - 1 - 2) * 16 + 1 = 81.
    return snow[(size_t)(height - 1 - y) * (size_t)width + (size_t)x];
}

// The stage is one object for the whole process and outlives a test, so it is emptied on both
// sides of each one.
class CharacterSheetLoad : public testing::Test {
protected:
    void SetUp() override {
        // Release comes before the reset because freeing the surfaces and the sheet needs the
        // platform's handles, which the reset drops.
        stage.release();
        resetProcessState();
        useFiveFiveFive();
    }
    void TearDown() override {
        stage.release();
        resetProcessState();
    }
};

TEST_F(CharacterSheetLoad, ShippedBlockParsesToItsTables) {
    ASSERT_EQ(stage.loadSheet(), 1);
    const CharacterSheet& s = *stage.sheet;
    EXPECT_EQ(sheetSequenceCount(s), 10);
    EXPECT_EQ(sheetFrameListLength(s), 96);
    EXPECT_EQ(sheetRectCount(s), 80);
    // The tables lie back to back behind seven header words: 28 + 40 + 192 + 1280 = 1540 bytes,
    // which is where the picture has to start.
    EXPECT_EQ(28 + 4 * sheetSequenceCount(s) + 2 * sheetFrameListLength(s) + 16 * sheetRectCount(s), 1540);
    for (int seq = 0; seq < 10; ++seq) {
        // A sequence takes nine entries, eight frame numbers and a marker. Sequence 3 starts at
        // entry 27, shows frames 24 to 31 and has its marker at entry 35. Ten sequences use 90 of
        // the 96 entries.
        EXPECT_EQ(s.sequenceStarts[seq], 9 * seq);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(s.frameLists[9 * seq + k], 8 * seq + k);
        EXPECT_EQ(s.frameLists[9 * seq + 8], 0xFFFF);
    }
    // Frame 8 (second row) and frame 47 (sixth row, last column).
    EXPECT_EQ(s.frameRects[8].left, 16);
    EXPECT_EQ(s.frameRects[8].top, 112);
    EXPECT_EQ(s.frameRects[8].right, 96);
    EXPECT_EQ(s.frameRects[47].left, 448);
    // Frame rows are 112 high and bottom is exclusive, so the sixth row ends at 6 * 112 = 672.
    EXPECT_EQ(s.frameRects[47].bottom, 672);
    EXPECT_EQ(sheetPictureOffset(s), 1540u);

    const uint8_t* block = nullptr;
    uint32_t size = 0;
    // The header is read straight from the resource, so the surface's size is compared with the
    // block itself and not with something the loader stored.
    ASSERT_EQ(platFindResource(ResourceRcdata, kSheetResourceId, &block, &size), 1);
    BitmapInfoHeader h = readPictureHeader(block + 1540);
    EXPECT_EQ(h.biWidth, 768);
    EXPECT_EQ(h.biHeight, 1120);
    EXPECT_EQ(surfaceWidth(stage.sheetPicture), 768);
    EXPECT_EQ(surfaceHeight(stage.sheetPicture), 1120);
    EXPECT_TRUE(scripted::record.messageBoxes.empty());
}

TEST_F(CharacterSheetLoad, PictureAndCutFollowTheColourTable) {
    // The same sheet is packed plain and run-length coded; both must give identical pixels.
    for (uint32_t compression : {0u, 1u}) {
        SCOPED_TRACE(compression);
        resetProcessState();
        useFiveFiveFive();
        offerBlock(packBlock(smallSheet(compression)));
        ASSERT_EQ(stage.loadSheet(), 1);
        const Surface& sheet = stage.sheetPicture;
        // Palette entries 1 to 4 in 5-5-5, the colours of frames 0 to 3. Full intensity 255
        // becomes 31 in each channel, so white is 0x7FFF.
        const uint16_t colour[4] = {0x7C00, 0x03E0, 0x001F, 0x7FFF};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(pixelAt(sheet, 4 * k, 0), colour[k]);
            EXPECT_EQ(pixelAt(sheet, 4 * k + 3, 7), colour[k]);
            // The black pixel also proves the row order: a picture loaded upside down would have
            // it in row 5 instead of row 2.
            EXPECT_EQ(pixelAt(sheet, 4 * k + 1, 2), 0);
            // A coloured pixel cuts the snow to 0, while the black one in the next check leaves it
            // white.
            EXPECT_EQ(snowLeftAt(stage, 4 * k, 0), 0);
            EXPECT_EQ(snowLeftAt(stage, 4 * k + 1, 2), 0x7FFF);
        }
    }
}

TEST_F(CharacterSheetLoad, UnreadHeaderWordsMayHoldAnything) {
    Parts parts = smallSheet();
    // The three leading words are kept in the record but decide nothing: the counts and rectangles
    // below come out right even when they are zero.
    parts.unread[0] = parts.unread[1] = parts.unread[2] = 0;
    offerBlock(packBlock(parts));
    ASSERT_EQ(stage.loadSheet(), 1);
    EXPECT_EQ(stage.sheet->header[0], 0);
    EXPECT_EQ(sheetRectCount(*stage.sheet), 4);
    EXPECT_EQ(stage.sheet->frameRects[3].left, 12);
}

TEST_F(CharacterSheetLoad, ColourEntries) {
    struct Case {
        uint16_t bits;
        uint32_t used;
        uint32_t entries;
    } cases[] = {{8, 0, 256}, {8, 16, 16}, {4, 0, 16}, {1, 0, 2}, {16, 0, 0}, {24, 0, 0}, {24, 5, 5}};
    // A declared biClrUsed wins at any depth, as 24 bits with 5 used shows. With 0 declared,
    // depths up to 8 bits get a full table of 2 to the power of the depth, such as 16 entries for
    // 4 bits, and deeper pictures get none.
    for (const Case& c : cases) {
        BitmapInfoHeader h = {};
        h.biBitCount = c.bits;
        h.biClrUsed = c.used;
        EXPECT_EQ(sheetColorEntryCount(h), c.entries) << c.bits << " bits, " << c.used << " used";
    }
}

TEST_F(CharacterSheetLoad, PixelDataStartsBehindADeclaredShortColourTable) {
    // biClrUsed 5: the pixels begin 40 + 20 bytes into the picture.
    offerBlock(packBlock(smallSheet()));
    ASSERT_EQ(stage.loadSheet(), 1);
    // The bottom row is stored first, so this is byte 15 of the pixel data, index 4, white. A
    // loader that assumed 256 entries would start reading 1024 - 20 = 1004 bytes too late.
    EXPECT_EQ(pixelAt(stage.sheetPicture, 15, 7), 0x7FFF);
}

TEST_F(CharacterSheetLoad, OnlyExactBlackIsTransparent) {
    // The whole 16-bit value is compared: 0x8000 sets just the bit that 5-5-5 leaves unused and
    // still cuts. The last pair shows that snow under a black pixel keeps its own value, 0x1234,
    // and is not repainted white.
    const uint16_t sheet[] = {0x0000, 0x0001, 0x0421, 0x7FFF, 0x8000, 0x0000};
    uint16_t snow[6] = {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x1234};
    blitAndShapeMask(snow, 6, 1, 0, 0, nullptr, 0x0000, 0x7FFF, 1, sheet, 6, 1, 0, 0, 6, 1, 1);
    const uint16_t expected[] = {0x7FFF, 0, 0, 0, 0, 0x1234};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(snow[i], expected[i]) << i;

    // Through the loader: (7, 7, 7) packs to black in 5-5-5 and is therefore
    // transparent; (8, 8, 8) packs to 0x0421 and is not.
    Parts parts = smallSheet();
    Picture p;
    p.width = 16;
    p.height = 8;
    // Five bits per channel survive packing: 7 >> 3 is 0 but 8 >> 3 is 1. Transparency is judged
    // on the packed value, so a very dark colour in the table can turn into a hole.
    p.palette = {{0, 0, 0}, {7, 7, 7}, {8, 8, 8}, {0, 0, 255}, {255, 255, 255}};
    // Blue everywhere except the first two pixels of the top row, which take the two dark colours.
    p.indices.assign(16 * 8, 3);
    p.indices[0] = 1;
    p.indices[1] = 2;
    parts.picture = packPicture(p);
    offerBlock(packBlock(parts));
    ASSERT_EQ(stage.loadSheet(), 1);
    EXPECT_EQ(snowLeftAt(stage, 0, 0), 0x7FFF);
    EXPECT_EQ(snowLeftAt(stage, 1, 0), 0);
    EXPECT_EQ(snowLeftAt(stage, 2, 0), 0);
}

TEST_F(CharacterSheetLoad, FrameNumbersStopBelowTheFirstMarker) {
    // 0xFFEF is a frame number (and beyond this sheet's four rectangles);
    // 0xFFF0 is a marker.
    Parts parts = smallSheet();
    // Entry 2 closes the first character's list 0, 1, so any value from 0xFFF0 up must end it just
    // as 0xFFFF does.
    parts.lists[2] = 0xFFF0;
    std::vector<uint8_t> block = packBlock(parts);
    EXPECT_EQ(checkSheetBlock(block.data(), (uint32_t)block.size()), 1);
    // One lower and the entry counts as frame 65519, far beyond the four rectangles. The lists
    // still end in a marker, so the frame number is what gets the block refused.
    parts.lists[2] = 0xFFEF;
    parts.lists.push_back(0xFFFF);
    block = packBlock(parts);
    EXPECT_EQ(checkSheetBlock(block.data(), (uint32_t)block.size()), 0);
}

TEST_F(CharacterSheetLoad, MissingResourceFailsSilently) {
    scripted::script.hiddenResources.push_back({ResourceRcdata, kSheetResourceId});
    EXPECT_EQ(stage.loadSheet(), 0);
    EXPECT_TRUE(scripted::record.messageBoxes.empty());
    // The lookup fails before any surface is made. Unlike a damaged block, a missing one shows no
    // message.
    EXPECT_EQ(stage.sheetPicture.image, nullptr);
}

TEST_F(CharacterSheetLoad, AllocationFailuresShowTheirMessages) {
    offerBlock(packBlock(smallSheet()));
    const std::string brd = std::string(textOf(kEnglishTexts, TextBrdLoadFailed)) + "|" + textOf(kEnglishTexts, TextCaptionBrdLoad);
    const std::string surface = std::string(textOf(kEnglishTexts, TextSurfaceCreateFailed)) + "|" + textOf(kEnglishTexts, TextCaptionCheck);
    // Allocations in order: the record, the three tables, then the picture's surface.
    struct Case {
        // Which allocation fails, counted from 1. Only the record itself reports the BRD text; the
        // tables (2 to 4) and the surface (5 and 6) share the surface text.
        int failAt;
        std::string message;
    } cases[] = {{1, brd}, {2, surface}, {3, surface}, {4, surface}, {5, surface}, {6, surface}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAt);
        // The live allocation count is part of the record, so a sheet left from the round before
        // is freed before the record starts afresh. The fresh record also makes the message count
        // below apply to this round alone.
        destroyCharacterSheet(&stage.sheet);
        scripted::record = scripted::Record{};
        scripted::script.failAllocationAt = c.failAt;
        EXPECT_EQ(stage.loadSheet(), 0);
        ASSERT_EQ(scripted::record.messageBoxes.size(), 1u);
        EXPECT_EQ(scripted::record.messageBoxes[0].text + "|" + scripted::record.messageBoxes[0].caption, c.message);
    }
}

TEST_F(CharacterSheetLoad, DestroyFreesTheRecordAndEveryTable) {
    offerBlock(packBlock(smallSheet()));
    ASSERT_EQ(stage.loadSheet(), 1);
    // The picture's surface allocates too, so it has to go before the count below can reach 0.
    stage.releaseSurfaces();
    destroyCharacterSheet(&stage.sheet);
    EXPECT_EQ(stage.sheet, nullptr);
    EXPECT_EQ(scripted::record.liveAllocations, 0);
    destroyCharacterSheet(&stage.sheet);  // an empty slot is left alone
    // A null record is accepted as well and must not crash.
    freeSheetTables(nullptr);
}

// Each case damages the small sheet in one way; the loader must refuse it
// with the surface message and read nothing outside the
// block (the sanitizer build checks the last part).
struct Damage {
    const char* name;
    // The parts come by value, so a case may spoil its copy freely.
    std::function<std::vector<uint8_t>(Parts)> make;  // from the small sheet's parts to damaged bytes
};

// Offsets count from the start of the 40-byte picture header: 0 its size, 4 width, 8 height, 16
// compression, 20 image size, 32 colours used.
void setPictureField(Parts& p, size_t offset, uint32_t v) { set32(p.picture, offset, v); }

// Damage done to the parts before packing keeps the block's own counts in step, so the block is
// wrong in the intended place only. Damage done to the packed bytes makes a count disagree with
// the data: words 12, 16, 20 and 24 hold the numbers of rectangles, sequences and list entries and
// the picture's size. Many cases sit one step past the limit, such as right 17 on a sheet 16 wide,
// or start 6 with six list entries.
const Damage kDamages[] = {
    {"block shorter than its header", [](Parts p) { auto b = packBlock(p); b.resize(27); return b; }},
    {"negative rectangle count", [](Parts p) { auto b = packBlock(p); set32(b, 12, 0xFFFFFFFF); return b; }},
    {"negative sequence count", [](Parts p) { auto b = packBlock(p); set32(b, 16, 0x80000000); return b; }},
    {"negative frame-list length", [](Parts p) { auto b = packBlock(p); set32(b, 20, 0xFFFFFFFE); return b; }},
    {"negative picture size", [](Parts p) { auto b = packBlock(p); set32(b, 24, 0xFFFFFFFF); return b; }},
    {"huge rectangle count", [](Parts p) { auto b = packBlock(p); set32(b, 12, 0x7FFFFFFF); return b; }},
    {"fewer sequences than the actors use", [](Parts p) { p.starts.pop_back(); return packBlock(p); }},
    {"picture one byte past the end", [](Parts p) { auto b = packBlock(p); b.pop_back(); return b; }},
    {"picture shorter than its header", [](Parts p) { p.picture.resize(39); return packBlock(p); }},
    {"header of another size", [](Parts p) { setPictureField(p, 0, 108); return packBlock(p); }},
    {"zero width", [](Parts p) { setPictureField(p, 4, 0); return packBlock(p); }},
    {"top-down picture", [](Parts p) { setPictureField(p, 8, (uint32_t)-8); return packBlock(p); }},
    {"picture wider than any sheet", [](Parts p) { setPictureField(p, 4, 100000); return packBlock(p); }},
    {"picture taller than any sheet", [](Parts p) { setPictureField(p, 8, 0x7FFFFFFF); return packBlock(p); }},
    {"24-bit picture", [](Parts p) { p.picture[14] = 24; return packBlock(p); }},
    {"unknown compression", [](Parts p) { setPictureField(p, 16, 3); return packBlock(p); }},
    {"more than 256 colours", [](Parts p) { setPictureField(p, 32, 257); return packBlock(p); }},
    {"colour table past the picture", [](Parts p) { setPictureField(p, 32, 200); return packBlock(p); }},
    {"image size past the picture", [](Parts p) { setPictureField(p, 20, 16 * 8 + 1); return packBlock(p); }},
    {"plain rows past the picture", [](Parts p) { setPictureField(p, 8, 9); return packBlock(p); }},
    {"run-length stream cut short",
     [](Parts p) {
         Picture pic;
         pic.width = 16;
         pic.height = 8;
         pic.palette = kSmallPalette;
         pic.compression = 1;
         // One colour throughout, so each row codes to four bytes, a run of 16 and a two-byte row
         // end: 32 bytes in all, 28 after the cut.
         pic.indices.assign(16 * 8, 1);
         p.picture = packPicture(pic);
         p.picture.resize(p.picture.size() - 4);  // the last row and the end code are gone
         // The declared size would still say 32 and could get the block refused by itself. With 0
         // there, the loader has to follow the codes to notice that a row is missing.
         set32(p.picture, 20, 0);
         return packBlock(p);
     }},
    {"rectangle right of the picture", [](Parts p) { p.rects[3].right = 17; return packBlock(p); }},
    {"rectangle below the picture", [](Parts p) { p.rects[0].bottom = 9; return packBlock(p); }},
    {"rectangle left of the picture", [](Parts p) { p.rects[0].left = -1; return packBlock(p); }},
    {"rectangle above the picture", [](Parts p) { p.rects[1].top = -4; return packBlock(p); }},
    {"rectangle turned inside out", [](Parts p) { p.rects[2] = FrameRect{10, 0, 9, 8}; return packBlock(p); }},
    {"frame number beyond the rectangles", [](Parts p) { p.lists[1] = 4; return packBlock(p); }},
    {"unreached entry beyond the rectangles", [](Parts p) { p.lists.push_back(77); return packBlock(p); }},
    {"sequence start past the lists", [](Parts p) { p.starts[9] = 6; return packBlock(p); }},
    {"sequence start below -1", [](Parts p) { p.starts[0] = -2; return packBlock(p); }},
    {"last list without its marker", [](Parts p) { p.lists.pop_back(); return packBlock(p); }},
};

TEST_F(CharacterSheetLoad, DamagedBlocksAreRefused) {
    const std::string surface = std::string(textOf(kEnglishTexts, TextSurfaceCreateFailed)) + "|" + textOf(kEnglishTexts, TextCaptionCheck);
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        resetProcessState();
        useFiveFiveFive();
        // Every round damages a newly built sheet, so no case inherits the damage of another.
        offerBlock(d.make(smallSheet()));  // stored in a block of exactly its size
        EXPECT_EQ(stage.loadSheet(), 0);
        ASSERT_EQ(scripted::record.messageBoxes.size(), 1u);
        EXPECT_EQ(scripted::record.messageBoxes[0].text + "|" + scripted::record.messageBoxes[0].caption, surface);
    }
}

TEST_F(CharacterSheetLoad, SequencesWithoutFramesAreAccepted) {
    Parts parts = smallSheet();
    // -1 is the one negative start that is allowed; the damage table has -2 refused.
    parts.starts[2] = -1;      // no frames at all
    parts.lists.push_back(0xFFFE);
    // Entry 6 is the 0xFFFE just appended, a marker since it is not below 0xFFF0. Without that
    // entry the same start would lie past the lists and be refused.
    parts.starts[7] = 6;       // a list that opens with its marker
    offerBlock(packBlock(parts));
    EXPECT_EQ(stage.loadSheet(), 1);
}

}  // namespace
