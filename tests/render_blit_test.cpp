/*
 * Runs the blits on small in-memory pictures and compares the destination, pixel by pixel, with an
 * outcome worked out separately by slow scalar code. A Picture hides row order behind picture
 * coordinates, runBlit turns an Op into the matching call, and combine gives the value one written
 * pixel should have. The larger tests follow one path: fill source and destination with known
 * patterns, copy the destination, run the blit, then rebuild each expected pixel from the copy.
 * That copy has to be taken before the blit, because the expected value often depends on the old
 * destination.
 */
#include "render/blit.h"
#include "render/pixel_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// A small pixel array addressed in picture coordinates (rows from the top),
// stored bottom-up or top-down.
struct Picture {
    // The constructor's initialisers run in this declaration order. The pixel vector holds exactly
    // width * height entries, with no padding between rows.
    int32_t width;
    int32_t height;
    int32_t bottomUp;
    std::vector<uint16_t> pixels;

    Picture(int32_t w, int32_t h, int32_t bu, uint16_t fill) : width(w), height(h), bottomUp(bu), pixels(w * h, fill) {}
    // There is no range check, so x and y must lie inside the picture. In a bottom-up picture of
    // 40 x 30, (3, 0) is index 29 * 40 + 3 = 1163; top-down it is index 3.
    uint16_t& at(int32_t x, int32_t y) { return pixels[(bottomUp ? height - 1 - y : y) * width + x]; }
};

enum Op { Keyed, AndMask, Add, AddScaled, ShapeMask };

// blitAndShapeMask's two values in the tests.
constexpr uint16_t kClear = 0x001F, kKeep = 0x7BDE;

const char* opName(Op op) {
    switch (op) {
        case Keyed: return "blitKeyed";
        case AndMask: return "blitAndMask";
        case Add: return "blitAdd";
        case AddScaled: return "blitAddScaled";
        case ShapeMask: return "blitAndShapeMask";
    }
    return "?";
}

// The 5-5-5 layout that runBlit uses by default. It must agree with the fixed shifts 10, 5 and 0
// in addChannels, or the expected sums would describe another format.
const PixelFormat kFiveFiveFive = pixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);

// Gives the blits one common signature so that tests can loop over Op. Arguments an operation has
// no use for are dropped: percent reaches only blitAddScaled, and format only the two adds. Each
// picture's size and row order come from the Picture itself, so a call cannot contradict its
// storage.
void runBlit(Op op, Picture& dst, int32_t dstX, int32_t dstY, const ClipRect* clip, int32_t key, const Picture& src,
             int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t percent,
             const PixelFormat& format = kFiveFiveFive) {
    uint16_t* d = dst.pixels.data();
    const uint16_t* s = src.pixels.data();
    switch (op) {
        case Keyed:
            blitKeyed(d, dst.width, dst.height, dstX, dstY, clip, key, dst.bottomUp, s, src.width, src.height, srcX,
                      srcY, width, height, src.bottomUp);
            break;
        case AndMask:
            blitAndMask(d, dst.width, dst.height, dstX, dstY, clip, key, dst.bottomUp, s, src.width, src.height, srcX,
                        srcY, width, height, src.bottomUp);
            break;
        case Add:
            blitAdd(format, d, dst.width, dst.height, dstX, dstY, clip, key, dst.bottomUp, s, src.width, src.height, srcX, srcY,
                    width, height, src.bottomUp);
            break;
        case AddScaled:
            blitAddScaled(format, d, dst.width, dst.height, dstX, dstY, clip, key, dst.bottomUp, s, src.width, src.height, srcX,
                          srcY, width, height, percent, src.bottomUp);
            break;
        case ShapeMask:
            // The clear and keep values stand where the other blits take a key, so the key
            // argument has no effect for this operation.
            blitAndShapeMask(d, dst.width, dst.height, dstX, dstY, clip, kClear, kKeep, dst.bottomUp, s, src.width,
                             src.height, srcX, srcY, width, height, src.bottomUp);
            break;
    }
}

// The 5-5-5 channel arithmetic, one channel at a time, as the expected
// outcome of a single pixel.
uint16_t addChannels(uint16_t s, uint16_t d, int32_t percent) {
    // Percent becomes a whole number of 128ths, rounded down: 50 gives 64, 96 gives 122, 1 gives
    // 1, and anything above 100 is held at 128. The cast is to unsigned, so a negative percent
    // must not be passed in; the tests here pass 50 and 100.
    uint32_t factor = (uint32_t)(percent > 100 ? 100 : percent) * 128 / 100;
    uint32_t out = 0;
    for (int shift : {10, 5, 0}) {
        // Masking with 31 after the shift also drops bit 15, which belongs to no channel, from
        // both inputs.
        uint32_t sc = (s >> shift) & 31, dc = (d >> shift) & 31;
        // The source is scaled and rounded down before the destination is added, so the
        // destination keeps its full weight. For a source of 31 at 50 percent this is 31 * 64 /
        // 128 = 15 plus dc.
        uint32_t sum = sc * factor / 128 + dc;
        // Clamping before the shift keeps an overflowing channel from carrying into its neighbour.
        out |= (sum > 31 ? 31 : sum) << shift;
    }
    return (uint16_t)out;
}

// The model of one written pixel. It knows nothing of keys or clipping; callers decide first
// whether the pixel is written at all.
uint16_t combine(Op op, uint16_t s, uint16_t d, int32_t percent) {
    switch (op) {
        case Keyed: return s;
        case AndMask: return s & d;
        case Add: return addChannels(s, d, 100);
        case AddScaled: return addChannels(s, d, percent);
        // Where the shape holds the clear value the destination survives, less the lowest bit of
        // each channel, since 0x7BDE is 30, 30, 30 in 5-5-5. Elsewhere it turns black.
        case ShapeMask: return s == kClear ? (uint16_t)(d & kKeep) : 0;
    }
    return d;
}

class BlitTest : public ::testing::Test {};

// Where a call is expected to write: the destination rectangle after clipping
// and the source pixel that lands on its top-left corner.
struct PlacementCase {
    const char* name;
    int32_t dstX, dstY;
    // When false, a null clip pointer is passed and the clip field is ignored.
    bool useClip;
    ClipRect clip;
    int32_t srcX, srcY, width, height;
    // Nonzero means the rows are stored bottom-up. The rectangles are in picture coordinates
    // whatever these say, so mixed orders expect the same placement.
    int32_t dstBottomUp, srcBottomUp;
    // Expected written rectangle (empty when width 0) and its source origin.
    int32_t outX, outY, outW, outH, outSrcX, outSrcY;
};

// Clip rectangles read left, top, right, bottom, with right and bottom exclusive. In "cut on all
// sides" the destination starts at (-2, -1) and the clip at (1, 2), so 3 columns and 3 rows are
// lost at the left and top and the source origin moves from (0, 0) to (3, 3). The clip's far edges
// 6 and 5 leave 5 columns and 3 rows.
const PlacementCase kPlacementCases[] = {
    // name                dstX dstY clip  clip rect         sx sy  w   h  dBU sBU   outX outY outW outH osx osy
    {"no clip, as asked", 3, 4, false, {0, 0, 0, 0}, 2, 1, 5, 6, 1, 1, 3, 4, 5, 6, 2, 1},
    {"cut at left", -5, 2, true, {0, 0, 40, 30}, 0, 0, 28, 10, 1, 1, 0, 2, 23, 10, 5, 0},
    {"cut at inner left", 1, 2, true, {4, 0, 40, 30}, 1, 0, 8, 3, 1, 1, 4, 2, 5, 3, 4, 0},
    {"cut at top", 6, -3, true, {0, 0, 40, 30}, 1, 2, 4, 8, 1, 1, 6, 0, 4, 5, 1, 5},
    {"cut at right", 35, 1, true, {0, 0, 40, 30}, 0, 0, 10, 3, 1, 1, 35, 1, 5, 3, 0, 0},
    {"cut at bottom", 0, 26, true, {0, 0, 40, 30}, 3, 0, 2, 10, 1, 1, 0, 26, 2, 4, 3, 0},
    {"cut on all sides", -2, -1, true, {1, 2, 6, 5}, 0, 0, 20, 10, 1, 1, 1, 2, 5, 3, 3, 3},
    {"ends exactly at right", 30, 0, true, {0, 0, 40, 30}, 0, 0, 10, 2, 1, 1, 30, 0, 10, 2, 0, 0},
    {"ends exactly at bottom", 0, 20, true, {0, 0, 40, 30}, 0, 0, 2, 10, 1, 1, 0, 20, 2, 10, 0, 0},
    {"starts at right edge", 40, 0, true, {0, 0, 40, 30}, 0, 0, 4, 4, 1, 1, 0, 0, 0, 0, 0, 0},
    {"starts beyond bottom", 0, 31, true, {0, 0, 40, 30}, 0, 0, 4, 4, 1, 1, 0, 0, 0, 0, 0, 0},
    {"wholly left of clip", -10, 0, true, {0, 0, 40, 30}, 0, 0, 10, 4, 1, 1, 0, 0, 0, 0, 0, 0},
    {"wholly above clip", 0, -4, true, {0, 0, 40, 30}, 0, 0, 4, 4, 1, 1, 0, 0, 0, 0, 0, 0},
    {"zero width", 2, 2, false, {0, 0, 0, 0}, 0, 0, 0, 4, 1, 1, 0, 0, 0, 0, 0, 0},
    {"negative height", 2, 2, false, {0, 0, 0, 0}, 0, 0, 4, -3, 1, 1, 0, 0, 0, 0, 0, 0},
    {"zero height with clip", 2, 2, true, {0, 0, 40, 30}, 0, 0, 4, 0, 1, 1, 0, 0, 0, 0, 0, 0},
    {"bottom-up into top-down", 5, 7, false, {0, 0, 0, 0}, 1, 2, 6, 5, 0, 1, 5, 7, 6, 5, 1, 2},
    {"top-down into bottom-up", 5, 7, false, {0, 0, 0, 0}, 1, 2, 6, 5, 1, 0, 5, 7, 6, 5, 1, 2},
    {"both top-down", 0, 0, true, {0, 0, 40, 30}, 0, 3, 32, 4, 0, 0, 0, 0, 32, 4, 0, 3},
};

// Every operation, every placement: the pixels of the expected rectangle are
// combined with their source pixels and every other pixel is untouched.
TEST_F(BlitTest, PlacementAndClippingAreTheSameForAllOperations) {
    for (Op op : {Keyed, AndMask, Add, AddScaled, ShapeMask}) {
        for (const PlacementCase& c : kPlacementCases) {
            SCOPED_TRACE(std::string(opName(op)) + ": " + c.name);
            Picture src(32, 16, c.srcBottomUp, 0);
            // Red runs through 3x modulo 32, green holds the row and blue counts down, so no two
            // source pixels are equal and a shift by one column or row shows. Only (0, 0) equals
            // kClear.
            for (int32_t y = 0; y < src.height; ++y)
                for (int32_t x = 0; x < src.width; ++x)
                    src.at(x, y) = (uint16_t)(((x * 3) << 10) % 0x8000 | (y << 5) | (31 - x % 32));
            Picture dst(40, 30, c.dstBottomUp, 0);
            // With 40 columns and a row step of 64, each destination pixel has its own value too,
            // and bit 15 stays clear.
            for (int32_t y = 0; y < dst.height; ++y)
                for (int32_t x = 0; x < dst.width; ++x) dst.at(x, y) = (uint16_t)(0x2108 + x + y * 64);
            Picture before = dst;

            // Key -1 turns keying off, and at 100 percent the scaled add must give the same result
            // as the plain one.
            runBlit(op, dst, c.dstX, c.dstY, c.useClip ? &c.clip : nullptr, -1, src, c.srcX, c.srcY, c.width, c.height,
                    100);

            for (int32_t y = 0; y < dst.height; ++y) {
                for (int32_t x = 0; x < dst.width; ++x) {
                    // Half-open on both axes, so a case with outW 0 is inside nowhere and the
                    // whole destination must equal the copy.
                    bool inside = x >= c.outX && x < c.outX + c.outW && y >= c.outY && y < c.outY + c.outH;
                    uint16_t expected = before.at(x, y);
                    if (inside)
                        expected = combine(op, src.at(c.outSrcX + x - c.outX, c.outSrcY + y - c.outY), expected, 100);
                    // A fatal assertion, so one misplaced rectangle reports its first wrong pixel
                    // instead of hundreds.
                    ASSERT_EQ(expected, dst.at(x, y)) << "at " << x << "," << y;
                }
            }
        }
    }
}

// Rectangles of whole rows (the ground strip onto the screen) in every
// combination of row order land row for row like any other.
TEST_F(BlitTest, WholeRowRectanglesLandRowForRow) {
    for (Op op : {Keyed, AndMask, Add, AddScaled, ShapeMask}) {
        for (int32_t dstBottomUp : {0, 1}) {
            for (int32_t srcBottomUp : {0, 1}) {
                SCOPED_TRACE(std::string(opName(op)) + " dst " + std::to_string(dstBottomUp) + " src " +
                             std::to_string(srcBottomUp));
                Picture src(64, 6, srcBottomUp, 0);
                // Red holds the row, blue the column modulo 32, and the lowest green bit tells the
                // left 32 columns from the right 32.
                for (int32_t y = 0; y < 6; ++y)
                    for (int32_t x = 0; x < 64; ++x) src.at(x, y) = (uint16_t)((y << 10) | (x & 31) | ((x >> 5) << 5));
                Picture dst(64, 30, dstBottomUp, 0x0842);
                Picture before = dst;
                // Both pictures are 64 wide and the rectangle spans them fully, so its rows lie
                // next to each other in memory. Source rows 1 to 5 land on rows 20 to 24, hence
                // the y - 19 below.
                runBlit(op, dst, 0, 20, nullptr, -1, src, 0, 1, 64, 5, 100);
                for (int32_t y = 0; y < 30; ++y)
                    for (int32_t x = 0; x < 64; ++x) {
                        uint16_t expected = before.at(x, y);
                        if (y >= 20 && y < 25) expected = combine(op, src.at(x, y - 19), expected, 100);
                        ASSERT_EQ(expected, dst.at(x, y)) << x << "," << y;
                    }
            }
        }
    }
}

// The shape's mask worked out in the blit cuts as the mask made from the
// shape does, in rows long enough for groups of lanes and in short ones.
TEST_F(BlitTest, ShapeMaskCutsAsTheMaskMadeFromTheShape) {
    for (int32_t width : {40, 17, 16, 5}) {
        SCOPED_TRACE(width);
        Picture shape(width, 3, 1, 0x4210);
        for (int32_t x = 0; x < width; x += 3) shape.at(x, x % 3) = kClear;
        // Puts a clear pixel at the very end of a row, whatever the width, so the last pixels of a
        // row are covered.
        shape.at(width - 1, 2) = kClear;
        // Differs from kClear in bit 15 alone, so the comparison has to take in all 16 bits.
        shape.at(width / 2, 1) = (uint16_t)(kClear | 0x8000);  // not the clear value
        Picture mask(width, 3, 1, 0);
        // The reference mask: kKeep where the shape is clear and 0 elsewhere, so that a plain AND
        // with it does in two steps what the shape blit does in one.
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < width; ++x) mask.at(x, y) = shape.at(x, y) == kClear ? kKeep : 0;
        Picture cut(width, 3, 1, 0), masked(width, 3, 1, 0);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < width; ++x) cut.at(x, y) = masked.at(x, y) = (uint16_t)(0x7FFF - 37 * x - y);
        runBlit(ShapeMask, cut, 0, 0, nullptr, -1, shape, 0, 0, width, 3, 100);
        runBlit(AndMask, masked, 0, 0, nullptr, -1, mask, 0, 0, width, 3, 100);
        // Both pictures are bottom-up and of one size, so their stored vectors can be compared
        // directly.
        EXPECT_EQ(cut.pixels, masked.pixels);
    }
}

// The documented sprite case: drawn at -5 with the screen as clip, columns 0
// to 22 come from source columns 5 to 27.
TEST_F(BlitTest, SpriteCutAtLeftScreenEdgeShowsItsRightPart) {
    Picture sprite(28, 28, 1, 0);
    // Column x holds x + 1, so the sprite contains no 0 and a 0 on the screen means nothing was
    // drawn there.
    for (int32_t y = 0; y < 28; ++y)
        for (int32_t x = 0; x < 28; ++x) sprite.at(x, y) = (uint16_t)(x + 1);
    Picture screen(640, 480, 1, 0);
    ClipRect clip = {0, 0, 640, 480};
    runBlit(Keyed, screen, -5, 100, &clip, -1, sprite, 0, 0, 28, 28, 0);
    // Screen column x shows source column x + 5, whose value is x + 6.
    for (int32_t x = 0; x <= 22; ++x) EXPECT_EQ(x + 6, screen.at(x, 100)) << x;
    // The sprite covers columns -5 to 22 and rows 100 to 127, so column 23 and row 128 are the
    // first ones beyond it.
    EXPECT_EQ(0, screen.at(23, 100));
    EXPECT_EQ(6, screen.at(0, 127));
    EXPECT_EQ(0, screen.at(0, 128));
}

// A source pixel equal to the key leaves its destination alone in every
// operation; a negative key makes every source pixel count.
TEST_F(BlitTest, KeyedPixelsAreSkippedByEveryOperation) {
    const uint16_t key = 0x0421;
    // ShapeMask is left out because runBlit passes it no key.
    for (Op op : {Keyed, AndMask, Add, AddScaled}) {
        // The value -7 checks that any negative key, not just -1, means no key.
        for (int32_t keyArg : {(int32_t)key, -1, -7}) {
            SCOPED_TRACE(std::string(opName(op)) + " key " + std::to_string(keyArg));
            // Rows of a sprite's width and of a few pixels, keyed pixels
            // spread over both and into the columns where groups overlap.
            Picture src(28, 3, 1, 0x5294);
            // Row 0 holds the key in columns 1, 8, 15 and 22, where x % 7 is 1.
            for (int32_t x = 0; x < 28; ++x) src.at(x, 0) = (uint16_t)(0x0421 * (x % 7));
            for (auto [x, y] : {std::pair{1, 1}, {13, 1}, {14, 2}, {27, 2}, {20, 1}, {3, 2}}) src.at(x, y) = key;
            Picture dst(28, 3, 1, 0x1CE7);
            runBlit(op, dst, 0, 0, nullptr, keyArg, src, 0, 0, 28, 3, 50);
            Picture narrow(5, 3, 1, 0x1CE7);
            runBlit(op, narrow, 0, 0, nullptr, keyArg, src, 0, 0, 5, 3, 50);
            for (int32_t y = 0; y < 3; ++y) {
                for (int32_t x = 0; x < 5; ++x) {
                    uint16_t s = src.at(x, y);
                    EXPECT_EQ((keyArg >= 0 && s == key) ? 0x1CE7 : combine(op, s, 0x1CE7, 50), narrow.at(x, y));
                }
            }
            for (int32_t y = 0; y < 3; ++y) {
                for (int32_t x = 0; x < 28; ++x) {
                    uint16_t s = src.at(x, y);
                    // For a source of 0x5294, channels of 20, over 0x1CE7, channels of 7, the
                    // plain add gives 27 per channel and the scaled one 20 * 64 / 128 + 7 = 17.
                    uint16_t expected = (keyArg >= 0 && s == key) ? 0x1CE7 : combine(op, s, 0x1CE7, 50);
                    EXPECT_EQ(expected, dst.at(x, y)) << x << "," << y;
                }
            }
        }
    }
}

struct AddCase {
    const char* name;
    uint16_t src, dst;
    int32_t percent;  // 0 = blitAdd
    uint16_t expected;
};

// In the first row red is 31 + 16, held at 31, while green and blue stay 16, giving 0x7E10. At 1
// percent, 31 * 1 / 128 rounds down to 0, so the destination is unchanged.
const AddCase kAddCases[] = {
    {"red saturates alone", 0x7C00, 0x4210, 0, 0x7E10},
    {"green saturates alone", 0x03E0, 0x4210, 0, 0x43F0},
    {"blue saturates alone", 0x001F, 0x4210, 0, 0x421F},
    {"white onto anything", 0x7FFF, 0x1234, 0, 0x7FFF},
    {"plain sums", 0x0842, 0x1084, 0, 0x18C6},
    {"top bit of destination cleared", 0x0000, 0x8421, 0, 0x0421},
    {"top bit of source ignored", 0x8001, 0x0001, 0, 0x0002},
    {"scaled top bit cleared", 0x8000, 0x8001, 100, 0x0001},
    {"31 at 50 percent adds 15", 0x7FFF, 0x0000, 50, 0x3DEF},
    {"50 percent then saturates", 0x7FFF, 0x4210, 50, 0x7FFF},
    {"96 percent: factor 122", 0x7FFF, 0x0000, 96, (29 << 10) | (29 << 5) | 29},
    {"100 percent equals add", 0x7C00, 0x4210, 100, 0x7E10},
    {"150 percent acts as 100", 0x7C00, 0x4210, 150, 0x7E10},
    {"1 percent: factor 1", 0x7FFF, 0x0421, 1, 0x0421},
};

TEST_F(BlitTest, AddsSaturateEachChannelAndDropBitsOutsideTheMasks) {
    for (const AddCase& c : kAddCases) {
        SCOPED_TRACE(c.name);
        Picture src(1, 1, 1, c.src);
        Picture dst(1, 1, 1, c.dst);
        // Percent 0 selects blitAdd, so the table cannot express a scaled add at 0 percent; the
        // last test in this group covers that.
        runBlit(c.percent ? AddScaled : Add, dst, 0, 0, nullptr, -1, src, 0, 0, 1, 1, c.percent);
        EXPECT_EQ(c.expected, dst.at(0, 0));
    }
}

// The adds take the channels from the measured layout, not from 5-5-5.
TEST_F(BlitTest, AddsFollowTheMeasuredChannelLayout) {
    const PixelFormat fiveSixFive = pixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
    // In 5-6-5 green is 32 here and 48 in the destination, and the sum of 80 is held at 63. Red
    // saturates at 31 and blue becomes 2.
    Picture src(1, 1, 1, 0xF800 | 0x0400 | 0x0001);
    Picture dst(1, 1, 1, 0x0800 | 0x0600 | 0x0001);
    runBlit(Add, dst, 0, 0, nullptr, -1, src, 0, 0, 1, 1, 0, fiveSixFive);
    EXPECT_EQ(0xF800 | 0x07E0 | 0x0002, dst.at(0, 0));
}

TEST_F(BlitTest, ScaledAddAtZeroPercentDrawsNothing) {
    for (int32_t percent : {0, -20}) {
        Picture src(3, 3, 1, 0x7FFF);
        // An ordinary add would clear bit 15, so its survival shows that pixels are not rewritten
        // at all.
        Picture dst(3, 3, 1, 0x8123);  // even bits outside the masks stay
        runBlit(AddScaled, dst, 0, 0, nullptr, -1, src, 0, 0, 3, 3, percent);
        for (uint16_t p : dst.pixels) EXPECT_EQ(0x8123, p) << percent;
    }
}

}  // namespace
