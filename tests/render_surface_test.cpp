/*
 * Checks how surfaces and DIB images are created, laid out, replaced and released, and how colour
 * masks are measured and packed, against a scripted platform. A test sets failures in
 * scripted::script before the call, then reads message boxes and live allocations back from
 * scripted::record. Both are shared process state, so resetProcessState has to come before each
 * scenario that counts them. The fixture owns one surface and destroys it afterwards; tests
 * without the fixture reset and destroy by hand.
 */
#include "platform/scripted/scripted_platform.h"
#include "render/pixel_format.h"
#include "render/surface.h"
#include "support/process_state.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

namespace {

class SurfaceTest : public testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    // Runs after a failed ASSERT as well. A test may already have destroyed the surface or failed
    // to create it, so this relies on destroying an empty surface being harmless.
    void TearDown() override { destroySurface(&surface); }
    Surface surface{};
};

// Widths go up to the next multiple of 4: 29 and 30 become 32, 1 becomes 4, and 640 stays. Heights
// are kept.
TEST_F(SurfaceTest, RoundsWidthAndLaysOutTheBlock) {
    struct Case {
        int width, height, rounded;
    } cases[] = {{30, 7, 32}, {32, 5, 32}, {1, 1, 4}, {640, 480, 640}, {29, 2, 32}};
    for (const Case& c : cases) {
        // The surface of the previous pass is not destroyed first; creating over it replaces it.
        ASSERT_EQ(createSurface(&surface, 16, c.width, c.height, kEnglishTexts), 1);
        const DibImage* image = surface.image;
        const BitmapInfoHeader* h = image->header;
        EXPECT_EQ(h->biSize, 40u);
        EXPECT_EQ(h->biWidth, c.rounded) << c.width;
        EXPECT_EQ(h->biHeight, c.height);
        EXPECT_EQ(h->biPlanes, 1);
        EXPECT_EQ(h->biBitCount, 16);
        EXPECT_EQ(h->biCompression, 0u);
        // Or-ing the three fields gives 0 only if each of them is 0.
        EXPECT_EQ(h->biSizeImage | h->biClrUsed | h->biClrImportant, 0u);
        EXPECT_EQ((void*)image->info, (void*)image->block);
        EXPECT_EQ((void*)image->header, (void*)image->block);
        // The colour table starts right after the 40-byte header, inside the same block.
        EXPECT_EQ((uint8_t*)image->colorTable, image->block + 40);
        // Bound: the pixels live in the section, entirely black.
        uint16_t* bits;
        int w, hh;
        ASSERT_EQ(platDcPixels(surface.dc, &bits, &w, &hh), 1);
        // Drawing through the device context and writing through image->bits must reach the same
        // memory.
        EXPECT_EQ((void*)bits, image->bits);
        for (int i = 0; i < w * hh; ++i) ASSERT_EQ(bits[i], 0) << i;
    }
}

TEST_F(SurfaceTest, EightBitImageCarriesAGreyRamp) {
    DibImage* image = nullptr;
    ASSERT_EQ(createDibImage(&image, 8, 10, 3), 1);
    EXPECT_EQ(image->header->biWidth, 12);
    // At 8 bits the pixels follow the header and 256 colour entries of 4 bytes, so they start at
    // byte 1064 of the block.
    EXPECT_EQ((uint8_t*)image->bits, image->block + 40 + 4 * 256);
    for (int i : {0, 1, 128, 255}) {
        EXPECT_EQ(image->colorTable[i].red, i);
        EXPECT_EQ(image->colorTable[i].green, i);
        EXPECT_EQ(image->colorTable[i].blue, i);
    }
    destroyDibImage(&image);
    EXPECT_EQ(image, nullptr);
    destroyDibImage(&image);  // an empty slot is left alone
    // Without a slot to store the image in, creation reports failure.
    EXPECT_EQ(createDibImage(nullptr, 16, 4, 4), 0);
}

TEST_F(SurfaceTest, PlatformPixelCallsAddressRowsBottomUp) {
    ASSERT_EQ(createSurface(&surface, 16, 8, 4, kEnglishTexts), 1);
    uint16_t* bits = surfaceBits(surface);
    platSetPixel(surface.dc, 2, 0, makeColorRef(255, 0, 0));  // top row
    platSetPixel(surface.dc, 5, 3, makeColorRef(0, 0, 255));  // bottom row
    // The top row is the last one in memory: (2, 0) in a surface of 8 x 4 is index 3 * 8 + 2 = 26,
    // while (5, 3) is index 5.
    EXPECT_EQ(bits[(4 - 1 - 0) * 8 + 2], 0x7C00);
    EXPECT_EQ(bits[(4 - 1 - 3) * 8 + 5], 0x001F);
}

TEST_F(SurfaceTest, CreatingAgainReleasesTheOldSurfaceAndDestroyIsRepeatable) {
    ASSERT_EQ(createSurface(&surface, 16, 16, 16, kEnglishTexts), 1);
    // Taken as a baseline instead of a fixed number, so the test doesn't depend on how many
    // allocations a surface needs. An unchanged count after the second creation means the first
    // surface was released.
    int allocations = scripted::record.liveAllocations;
    ASSERT_EQ(createSurface(&surface, 16, 32, 8, kEnglishTexts), 1);
    EXPECT_EQ(scripted::record.liveAllocations, allocations);
    EXPECT_EQ(surfaceWidth(surface), 32);
    destroySurface(&surface);
    EXPECT_EQ(surface.dc, 0u);
    EXPECT_EQ(surface.bitmap, 0u);
    EXPECT_EQ(surface.image, nullptr);
    EXPECT_EQ(scripted::record.liveAllocations, 0);
    destroySurface(&surface);
    EXPECT_EQ(scripted::record.liveAllocations, 0);
}

TEST_F(SurfaceTest, FailedAllocationShowsOneBoxAndLeavesTheSurfaceEmpty) {
    for (int failing : {1, 2}) {  // the record, then the block
        // Clears the previous pass's message box; the check for exactly one box depends on it.
        resetProcessState();
        scripted::script.failAllocationAt = failing;
        EXPECT_EQ(createSurface(&surface, 16, 8, 8, kEnglishTexts), 0);
        EXPECT_EQ(surface.image, nullptr);
        EXPECT_EQ(surface.dc, 0u);
        ASSERT_EQ(scripted::record.messageBoxes.size(), 1u);
        EXPECT_EQ(scripted::record.messageBoxes[0].text, textOf(kEnglishTexts, TextSurfaceCreateFailed));
        EXPECT_EQ(scripted::record.messageBoxes[0].caption, textOf(kEnglishTexts, TextCaptionCheck));
        EXPECT_EQ(scripted::record.messageBoxes[0].owner, 0u);
        // When the second allocation fails, the first one must have been given back.
        EXPECT_EQ(scripted::record.liveAllocations, 0);
    }
}

TEST_F(SurfaceTest, FailedBindingShowsTwoBoxesInTurn) {
    for (int which : {0, 1}) {  // the memory context, then the section
        resetProcessState();
        // A recognisable handle, so the boxes can be told apart by owner: the first belongs to the
        // active window, the second to none.
        scripted::script.activeWindow = 0x77;
        if (which == 0) scripted::script.failMemoryDcAt = 1;
        else scripted::script.failDibSectionAt = 1;
        EXPECT_EQ(createSurface(&surface, 16, 8, 8, kEnglishTexts), 0);
        EXPECT_EQ(surface.image, nullptr);
        EXPECT_EQ(surface.dc, 0u);
        EXPECT_EQ(surface.bitmap, 0u);
        ASSERT_EQ(scripted::record.messageBoxes.size(), 2u);
        EXPECT_EQ(scripted::record.messageBoxes[0].text, textOf(kEnglishTexts, TextDibHdcFailed));
        EXPECT_EQ(scripted::record.messageBoxes[0].caption, textOf(kEnglishTexts, TextCaptionCompatibleDib));
        EXPECT_EQ(scripted::record.messageBoxes[0].owner, 0x77u);
        EXPECT_EQ(scripted::record.messageBoxes[1].text, textOf(kEnglishTexts, TextSurfaceGdiFailed));
        EXPECT_EQ(scripted::record.messageBoxes[1].owner, 0u);
        EXPECT_EQ(scripted::record.liveAllocations, 0);
    }
}

// The shift is the position of the lowest set bit, and the width is the run of set bits from there
// up. So 0x0F0F has width 4, because counting stops at the gap, and an empty mask gives 0 for
// both.
TEST(PixelFormatTest, MaskShiftAndWidth) {
    struct Case {
        uint32_t mask;
        int shift, width;
    } cases[] = {{0, 0, 0},          {0x7C00, 10, 5}, {0x03E0, 5, 5},        {0x001F, 0, 5},
                 {0xF800, 11, 5},    {0x07E0, 5, 6},  {0x0F0F, 0, 4},        {0x80000000u, 31, 1},
                 {0xFFFFFFFFu, 0, 32}, {0x00F0F000, 12, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(maskShift(c.mask), c.shift) << std::hex << c.mask;
        EXPECT_EQ(maskWidth(c.mask), c.width) << std::hex << c.mask;
    }
}

TEST(PixelFormatTest, ProbeMeasures555AndPackKeepsTopBits) {
    resetProcessState();
    Surface back{};
    ASSERT_EQ(createSurface(&back, 16, 640, 480, kEnglishTexts), 1);
    platSetPixel(back.dc, 0, 0, makeColorRef(8, 16, 24));
    // Read back instead of compared with the colour that was set, since 16-bit storage may not
    // return that colour exactly.
    ColorRef before = platGetPixel(back.dc, 0, 0);
    PixelFormat f{};
    probePixelFormat(back.dc, back.image, 16, &f);
    EXPECT_EQ(platGetPixel(back.dc, 0, 0), before);  // the probe restores the pixel
    EXPECT_EQ(f.redMask, 0x7C00u);
    EXPECT_EQ(f.greenMask, 0x03E0u);
    EXPECT_EQ(f.blueMask, 0x001Fu);
    EXPECT_EQ(f.redShift, 10);
    EXPECT_EQ(f.greenShift, 5);
    EXPECT_EQ(f.blueWidth, 5);
    EXPECT_EQ(packColor(f, 255, 255, 255), 0x7FFFu);
    EXPECT_EQ(packColor(f, 0, 0, 0), 0u);
    EXPECT_EQ(packColor(f, 255, 0, 0), 0x7C00u);
    // Packing drops the low 3 bits of a channel here: 8 becomes 1 in each, giving 0x0421, and 7
    // becomes 0.
    EXPECT_EQ(packColor(f, 8, 8, 8), 0x0421u);
    EXPECT_EQ(packColor(f, 7, 7, 7), 0u);

    // Only a 16-bit surface is measured; another depth leaves the layout alone.
    PixelFormat untouched = pixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
    probePixelFormat(back.dc, back.image, 8, &untouched);
    EXPECT_EQ(untouched.greenMask, 0x07E0u);
    destroySurface(&back);
}

TEST(PixelFormatTest, EmptyMaskContributesNothing) {
    EXPECT_EQ(packColor(pixelFormatFromMasks(0xF800, 0, 0x001F), 255, 255, 255), 0xF81Fu);
    const PixelFormat fiveSixFive = pixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(packColor(fiveSixFive, 0, 255, 0), 0x07E0u);
    // Six bits of green drop only 2 bits, so 4 becomes 1 at shift 5, which is 0x0020. Five bits
    // would lose it.
    EXPECT_EQ(packColor(fiveSixFive, 0, 4, 0), 0x0020u);
}

TEST(WordsTest, CopyAndFillWholeSurfaces) {
    resetProcessState();
    Surface a{}, b{};
    ASSERT_EQ(createSurface(&a, 16, 640, 480, kEnglishTexts), 1);
    ASSERT_EQ(createSurface(&b, 16, 640, 480, kEnglishTexts), 1);
    // The words are 32 bits wide and hold two pixels each: 640 * 480 / 2 = 153600.
    EXPECT_EQ(surfaceWordCount(a), 153600u);
    fillWords(a.image->bits, 0x12345678u, surfaceWordCount(a));
    copyWords(b.image->bits, a.image->bits, surfaceWordCount(a));
    // The low half of a word is the first pixel of its pair, so the surface starts with 0x5678 and
    // ends with 0x1234. Checking the last pixel shows that the fill and the copy both reached the
    // end.
    EXPECT_EQ(surfaceBits(b)[0], 0x5678);
    EXPECT_EQ(surfaceBits(b)[640 * 480 - 1], 0x1234);
    fillWords(b.image->bits, 0, surfaceWordCount(b));
    EXPECT_EQ(surfaceBits(b)[640 * 480 - 1], 0);
    destroySurface(&a);
    destroySurface(&b);
}

}  // namespace
