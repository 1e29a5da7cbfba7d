// The pictures compiled into the program: their BMP format, their run-length
// streams, their colours, and the icon.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/resources.h"

namespace {

uint32_t rd16(const uint8_t* p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8); }
uint32_t rd32(const uint8_t* p) { return rd16(p) | (rd16(p + 2) << 16); }

struct PictureCase {
    int id;
    int32_t width;
    int32_t height;
};

const PictureCase kPictures[] = {
    {250, 640, 480},  // station picture 1
    {251, 640, 480},  // station picture 2
    {201, 160, 120},  // the preview
};

struct Bmp {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    const uint8_t* palette = nullptr;  // 256 entries of blue, green, red, 0
    const uint8_t* stream = nullptr;
    uint32_t streamSize = 0;
};

// Checks the headers of an 8-bit BI_RLE8 picture of the expected size and
// locates its colour table and code stream.
::testing::AssertionResult openRle8(const PictureCase& c, Bmp* bmp) {
    if (!platFindResource(ResourceBitmap, c.id, &bmp->data, &bmp->size))
        return ::testing::AssertionFailure() << "bitmap " << c.id << " is not embedded";
    const uint8_t* d = bmp->data;
    if (bmp->size < 14 + 40 + 1024 || d[0] != 'B' || d[1] != 'M')
        return ::testing::AssertionFailure() << "not a BMP file";
    if (rd32(d + 2) != bmp->size) return ::testing::AssertionFailure() << "file size field " << rd32(d + 2);
    const uint8_t* h = d + 14;
    if (rd32(h) != 40) return ::testing::AssertionFailure() << "header size " << rd32(h);
    if ((int32_t)rd32(h + 4) != c.width || (int32_t)rd32(h + 8) != c.height)
        return ::testing::AssertionFailure() << "size " << (int32_t)rd32(h + 4) << " x " << (int32_t)rd32(h + 8);
    if (rd16(h + 12) != 1 || rd16(h + 14) != 8) return ::testing::AssertionFailure() << "not 8 bits per pixel";
    if (rd32(h + 16) != 1) return ::testing::AssertionFailure() << "compression " << rd32(h + 16) << ", not BI_RLE8";
    if (rd32(h + 32) != 256) return ::testing::AssertionFailure() << "colours used " << rd32(h + 32);
    const uint32_t offset = rd32(d + 10);
    if (offset != 14 + 40 + 1024) return ::testing::AssertionFailure() << "pixel offset " << offset;
    bmp->palette = d + 14 + 40;
    bmp->stream = d + offset;
    bmp->streamSize = bmp->size - offset;
    if (rd32(h + 20) != bmp->streamSize) return ::testing::AssertionFailure() << "image size field " << rd32(h + 20);
    return ::testing::AssertionSuccess();
}

// Walks the code stream: every row must be run to exactly its width and
// closed by an end-of-line code (the top row by the end-of-picture code, with
// or without an end-of-line before it), with no delta codes, so that every
// pixel of the picture is set by the file itself.
::testing::AssertionResult everyPixelSet(const Bmp& bmp, int32_t width, int32_t height) {
    const uint8_t* p = bmp.stream;
    const uint8_t* end = bmp.stream + bmp.streamSize;
    int32_t row = 0;  // from the bottom
    int32_t col = 0;
    while (end - p >= 2) {
        const uint8_t a = p[0];
        const uint8_t b = p[1];
        p += 2;
        if (a > 0) {
            col += a;
        } else if (b == 0 || b == 1) {
            if (col != 0 || b == 0) {
                if (col != width)
                    return ::testing::AssertionFailure() << "row " << row << " from the bottom holds " << col << " pixels";
                row += 1;
                col = 0;
            }
            if (b == 1) {
                if (row != height) return ::testing::AssertionFailure() << "picture ends after " << row << " rows";
                if (p != end) return ::testing::AssertionFailure() << (end - p) << " bytes after the end code";
                return ::testing::AssertionSuccess();
            }
        } else if (b == 2) {
            return ::testing::AssertionFailure() << "delta code in row " << row;
        } else {
            const uint32_t padded = (b + 1u) & ~1u;
            if ((uint32_t)(end - p) < padded) return ::testing::AssertionFailure() << "absolute run cut short";
            col += b;
            p += padded;
        }
        if (col > width) return ::testing::AssertionFailure() << "row " << row << " runs past its width";
        if (row >= height) return ::testing::AssertionFailure() << "codes past the top row";
    }
    return ::testing::AssertionFailure() << "no end-of-picture code";
}

// The 8-bit value that a 5-bit channel widens back to.
uint32_t widened5(uint32_t v) { return ((v >> 3) << 3) | (v >> 5); }

TEST(ResourcesPictures, AreEightBitRunLengthPicturesOfTheirSize) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE("bitmap " + std::to_string(c.id));
        Bmp bmp;
        ASSERT_TRUE(openRle8(c, &bmp));
        EXPECT_TRUE(everyPixelSet(bmp, c.width, c.height));
    }
}

// The picture is shown in 15-bit colour; a palette made of colours that the
// packing keeps unchanged shows exactly what the file holds, and no two
// entries that are meant to differ collapse into one on the screen.
TEST(ResourcesPictures, PaletteColoursSurviveFifteenBitPacking) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE("bitmap " + std::to_string(c.id));
        Bmp bmp;
        ASSERT_TRUE(openRle8(c, &bmp));
        for (int i = 0; i < 256; ++i) {
            const uint8_t* e = bmp.palette + 4 * i;
            for (int k = 0; k < 3; ++k) EXPECT_EQ(e[k], widened5(e[k])) << "entry " << i << " channel " << k;
        }
    }
}

// Decodes an RLE8 stream into top-down indices (the stream was checked above).
void decode(const Bmp& bmp, int32_t width, int32_t height, uint8_t* out) {
    const uint8_t* p = bmp.stream;
    int32_t row = 0, col = 0;
    for (;;) {
        const uint8_t a = p[0], b = p[1];
        p += 2;
        uint8_t* line = out + (size_t)(height - 1 - row) * (size_t)width;
        if (a > 0) {
            memset(line + col, b, a);
            col += a;
        } else if (b == 1) {
            return;
        } else if (b == 0) {
            row += 1;
            col = 0;
        } else {
            memcpy(line + col, p, b);
            col += b;
            p += (b + 1u) & ~1u;
        }
    }
}

// Falling snow is added onto the picture as grey glows: over the sky they
// show only where the sky is dark, and the settled snow added over the bottom
// rows shows only where the ground is not already near white.
TEST(ResourcesPictures, StationSkiesAndGroundLeaveRoomForTheSnow) {
    static uint8_t pixels[640 * 480];
    for (int id : {250, 251}) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        Bmp bmp;
        ASSERT_TRUE(openRle8({id, 640, 480}, &bmp));
        ASSERT_TRUE(everyPixelSet(bmp, 640, 480));
        decode(bmp, 640, 480, pixels);
        auto brightness = [&](int x, int y) {
            const uint8_t* e = bmp.palette + 4 * pixels[y * 640 + x];
            return (e[0] + 6 * e[1] + 3 * e[2]) / 10;  // blue, green, red
        };
        // The upper sky, away from the building in the middle.
        long sky = 0, skyBright = 0, skyCount = 0;
        for (int y = 0; y < 150; ++y)
            for (int x : {0, 40, 80, 120, 520, 560, 600, 636}) {
                sky += brightness(x, y);
                skyBright += brightness(x, y) > 110;
                skyCount += 1;
            }
        EXPECT_LT(sky / skyCount, 60);
        EXPECT_LT(skyBright * 50, skyCount);  // under 2 % of the sky is bright
        long ground = 0;
        for (int y = 450; y < 480; ++y)
            for (int x = 0; x < 640; ++x) ground += brightness(x, y);
        EXPECT_LT(ground / (640 * 30), 150);
    }
}

// The icon is loaded by the settings dialog through gdk-pixbuf, which reads
// only uncompressed icon entries; a 32 x 32 entry is what a dialog shows.
TEST(ResourcesPictures, IconHasAnUncompressedThirtyTwoPixelEntry) {
    const uint8_t* d;
    uint32_t size;
    ASSERT_TRUE(platFindResource(ResourceIcon, 200, &d, &size));
    ASSERT_GE(size, 6u);
    ASSERT_EQ(rd16(d), 0u);
    ASSERT_EQ(rd16(d + 2), 1u);  // an icon, not a cursor
    const uint32_t count = rd16(d + 4);
    ASSERT_GE(count, 1u);
    ASSERT_GE(size, 6 + 16 * count);
    bool has32 = false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = d + 6 + 16 * i;
        const uint32_t bytes = rd32(e + 8), offset = rd32(e + 12);
        SCOPED_TRACE("entry " + std::to_string(i));
        ASSERT_LE((uint64_t)offset + bytes, size);
        ASSERT_GE(bytes, 40u);
        EXPECT_NE(0, memcmp(d + offset, "\x89PNG", 4)) << "PNG-compressed entry";
        EXPECT_EQ(rd32(d + offset), 40u);                   // a DIB header
        EXPECT_EQ(rd32(d + offset + 8), 2 * (uint32_t)e[1]);  // colour rows plus mask rows
        if (e[0] == 32 && e[1] == 32) has32 = true;
    }
    EXPECT_TRUE(has32);
}

}  // namespace
