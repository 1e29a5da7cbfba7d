// The character sheet compiled into the program (raw resource 300): its
// tables, its picture header, the run-length stream and the colour rule that
// makes black the only transparent colour.
#include "platform/resources.h"
#include "render/pixel_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 768;
constexpr int kHeight = 1120;
// 28 bytes of header words, 40 of sequence starts, 192 of frame lists and 1280 of frame
// rectangles; the picture follows directly.
constexpr uint32_t kTablesSize = 1540;
// A 40-byte header, 1024 bytes of colours and 276516 bytes of run-length stream.
constexpr uint32_t kPictureSize = 277580;

// Built byte by byte, low byte first, so neither alignment nor the host's byte order matters. The
// shifts are done unsigned, and only the finished word becomes signed.
int32_t read32(const uint8_t* p) {
    uint32_t v = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
    return (int32_t)v;
}
uint16_t read16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

struct Block {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// The data pointer is null when the resource is not found, so callers test it before they read
// anything.
Block sheetBlock() {
    Block b;
    if (!platFindResource(ResourceRcdata, 300, &b.data, &b.size)) b.data = nullptr;
    return b;
}

struct FrameRow {
    int firstFrame, top, bottom, leftOffset, width;
};
// Ten rows of eight frames; frame j of a row starts at leftOffset + pitch * j.
constexpr FrameRow kRows[] = {
    {0, 0, 112, 0, 80},     {8, 112, 224, 16, 80},  {16, 224, 336, 16, 64}, {24, 336, 448, 0, 96},
    {32, 448, 560, 0, 96},  {40, 576, 672, 0, 64},  {48, 688, 784, 0, 64},  {56, 800, 896, 0, 64},
    {64, 912, 1008, 0, 64}, {72, 1024, 1120, 0, 64},
};

struct Rect {
    int32_t left, top, right, bottom;
};
// Right and bottom are exclusive. Frame 19 is in row 2, column 3: left = 16 + 96 * 3 = 304, right
// = 368, top = 224, bottom = 336.
Rect expectedRect(int frame) {
    const FrameRow& row = kRows[frame / 8];
    // In the first five rows eight steps of 96 span the whole 768 pixels; the other rows step by
    // 64 and end at column 512.
    const int pitch = row.firstFrame < 40 ? 96 : 64;
    const int left = row.leftOffset + pitch * (frame % 8);
    return {left, row.top, left + row.width, row.bottom};
}

// Walks the run-length stream, filling top-down palette indices. Fails the
// test on a delta escape, a row that does not end exactly at the picture's
// width, or anything after the end-of-bitmap code.
struct Decoded {
    std::vector<uint8_t> pixels;
    int endOfLines = 0;
    int endOfBitmaps = 0;
    int deltas = 0;
    // Counts closed rows whose length differs from the width, too long as well as too short.
    int shortRows = 0;
    bool consumedAll = false;
};

Decoded decodeRle8(const uint8_t* p, uint32_t size) {
    Decoded d;
    d.pixels.assign((size_t)kWidth * kHeight, 0);
    const uint8_t* end = p + size;
    int x = 0;
    int rowFromBottom = 0;
    auto put = [&](uint8_t index) {
        // Pixels outside the picture are dropped, but x still advances, so that an overlong row is
        // noticed when it is closed.
        if (x < kWidth && rowFromBottom < kHeight)
            d.pixels[(size_t)(kHeight - 1 - rowFromBottom) * kWidth + x] = index;
        ++x;
    };
    while (end - p >= 2) {
        const uint8_t count = p[0];
        const uint8_t code = p[1];
        p += 2;
        if (count) {
            for (int i = 0; i < count; ++i) put(code);
        } else if (code == 0) {
            if (x != kWidth) ++d.shortRows;
            ++d.endOfLines;
            x = 0;
            ++rowFromBottom;
        } else if (code == 1) {
            // The top row is closed here and not by an end-of-line code. An end-of-line just
            // before would leave x at 0 and count as a short row.
            if (x != kWidth) ++d.shortRows;
            ++d.endOfBitmaps;
            d.consumedAll = (p == end);
            return d;
        } else if (code == 2) {
            ++d.deltas;
            // Steps over the two offset bytes without moving the position; the count alone makes
            // the test fail.
            p += 2;
        } else {
            if (end - p < code) return d;
            for (int i = 0; i < code; ++i) put(p[i]);
            // Absolute runs are padded to an even length: 3 literal bytes take up 4, and 4 take up
            // 4.
            p += (code + 1) & ~1;
        }
    }
    return d;
}

TEST(CharacterSheetResource, TablesHoldTheShippedFigures) {
    const Block b = sheetBlock();
    ASSERT_NE(b.data, nullptr);
    ASSERT_EQ(b.size, kTablesSize + kPictureSize);

    const int32_t header[7] = {1732, 452, 68, 80, 10, 96, (int32_t)kPictureSize};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(read32(b.data + 4 * i), header[i]) << "header word " << i;

    // Starts are counted in list entries, nine to a sequence: eight frames and an end mark.
    // Sequence 2 starts at entry 18, lists frames 16 to 23 and has its end mark at entry 26.
    for (int s = 0; s < 10; ++s) EXPECT_EQ(read32(b.data + 28 + 4 * s), 9 * s) << "sequence " << s;

    const uint8_t* lists = b.data + 68;
    for (int s = 0; s < 10; ++s) {
        for (int j = 0; j < 8; ++j) EXPECT_EQ(read16(lists + 2 * (9 * s + j)), 8 * s + j) << "sequence " << s;
        EXPECT_EQ(read16(lists + 2 * (9 * s + 8)), 0xFFFF) << "end of sequence " << s;
    }
    // The ten sequences fill 90 of the 96 entries; the rest repeat the end mark.
    for (int e = 90; e < 96; ++e) EXPECT_EQ(read16(lists + 2 * e), 0xFFFF) << "entry " << e;

    // The lists end at 68 + 2 * 96 = 260. A rectangle is four 32-bit words, hence the step of 16.
    const uint8_t* rects = b.data + 260;
    for (int f = 0; f < 80; ++f) {
        const Rect want = expectedRect(f);
        const uint8_t* r = rects + 16 * f;
        EXPECT_EQ(read32(r), want.left) << "frame " << f;
        EXPECT_EQ(read32(r + 4), want.top) << "frame " << f;
        EXPECT_EQ(read32(r + 8), want.right) << "frame " << f;
        EXPECT_EQ(read32(r + 12), want.bottom) << "frame " << f;
    }
}

TEST(CharacterSheetResource, PictureIsA768By1120RunLengthBitmap) {
    const Block b = sheetBlock();
    ASSERT_NE(b.data, nullptr);
    ASSERT_EQ(b.size, kTablesSize + kPictureSize);
    // The picture starts with its info header, without the 14-byte file header of a BMP file.
    const uint8_t* h = b.data + kTablesSize;
    EXPECT_EQ(read32(h), 40);
    EXPECT_EQ(read32(h + 4), kWidth);
    EXPECT_EQ(read32(h + 8), kHeight);  // positive: rows bottom-up
    EXPECT_EQ(read16(h + 12), 1);
    EXPECT_EQ(read16(h + 14), 8);
    EXPECT_EQ(read32(h + 16), 1);  // BI_RLE8
    EXPECT_EQ(read32(h + 20), 276516);
    EXPECT_EQ(read32(h + 24), 2834);
    EXPECT_EQ(read32(h + 28), 2834);
    EXPECT_EQ(read32(h + 32), 0);  // 256 colours
    EXPECT_EQ(40u + 1024u + (uint32_t)read32(h + 20), kPictureSize);
}

TEST(CharacterSheetResource, EveryRowIsRunToItsEndWithoutDeltas) {
    const Block b = sheetBlock();
    ASSERT_NE(b.data, nullptr);
    ASSERT_EQ(b.size, kTablesSize + kPictureSize);
    const Decoded d = decodeRle8(b.data + kTablesSize + 40 + 1024, kPictureSize - 40 - 1024);
    EXPECT_EQ(d.deltas, 0);
    EXPECT_EQ(d.shortRows, 0);
    EXPECT_EQ(d.endOfLines, kHeight - 1);
    EXPECT_EQ(d.endOfBitmaps, 1);
    EXPECT_TRUE(d.consumedAll);
}

// Colour 0 must pack to black and no other entry may, in either 16-bit layout
// the display can have: black is the transparent colour of the characters.
TEST(CharacterSheetResource, OnlyColourZeroPacksToBlack) {
    const Block b = sheetBlock();
    ASSERT_NE(b.data, nullptr);
    ASSERT_EQ(b.size, kTablesSize + kPictureSize);
    const uint8_t* colours = b.data + kTablesSize + 40;
    struct Layout {
        uint32_t red, green, blue;
    };
    // The 5-5-5 layout is the stricter one: a colour with all channels below 8 packs to zero
    // there, while 5-6-5 still keeps a green of 4 to 7.
    const Layout layouts[] = {{0x7C00, 0x03E0, 0x001F}, {0xF800, 0x07E0, 0x001F}};
    for (const Layout& l : layouts) {
        const PixelFormat format = pixelFormatFromMasks(l.red, l.green, l.blue);
        EXPECT_EQ(packColor(format, colours[2], colours[1], colours[0]), 0u);
        for (int i = 1; i < 256; ++i) {
            const uint8_t* q = colours + 4 * i;  // blue, green, red, 0
            EXPECT_NE(packColor(format, q[2], q[1], q[0]), 0u) << "colour " << i << " green mask " << l.green;
        }
    }
}

// Every frame holds a figure, nothing is drawn between the frames, and the
// figures of the walking sequences stand on their frame's bottom row.
TEST(CharacterSheetResource, FiguresStandInsideTheirFrames) {
    const Block b = sheetBlock();
    ASSERT_NE(b.data, nullptr);
    ASSERT_EQ(b.size, kTablesSize + kPictureSize);
    const Decoded d = decodeRle8(b.data + kTablesSize + 40 + 1024, kPictureSize - 40 - 1024);
    // A stream that broke off would leave the rest of the pixels at their initial 0, which looks
    // the same as undrawn background.
    ASSERT_EQ(d.endOfBitmaps, 1);

    // Marks the pixels that belong to some frame. What stays 0 is the space between frames, such
    // as rows 560 to 575, where nothing may be drawn.
    std::vector<uint8_t> inFrame((size_t)kWidth * kHeight, 0);
    for (int f = 0; f < 80; ++f) {
        const Rect r = expectedRect(f);
        int drawn = 0;
        int onBottomRow = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                inFrame[(size_t)y * kWidth + x] = 1;
                if (d.pixels[(size_t)y * kWidth + x]) {
                    ++drawn;
                    if (y == r.bottom - 1) ++onBottomRow;
                }
            }
        // The smallest frames are 64 by 96, or 6144 pixels, so this asks for roughly a twelfth of
        // such a frame.
        EXPECT_GT(drawn, 500) << "frame " << f;
        const int sequence = f / 8;
        const bool walking = sequence != 4 && sequence != 6 && sequence != 7;  // skips, runs and jumps leave the ground
        if (walking) {
            EXPECT_GT(onBottomRow, 0) << "frame " << f;
        }
    }
    int stray = 0;
    for (size_t i = 0; i < inFrame.size(); ++i)
        if (!inFrame[i] && d.pixels[i]) ++stray;
    EXPECT_EQ(stray, 0);
}

}  // namespace
