#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/scripted/scripted_platform.h"
#include "render/bitmap_resource.h"
#include "render/pixel_format.h"
#include "render/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kSuite = std::string(SNOWLARK_TESTDATA_DIR) + "/bmpsuite/";

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A binary PPM: width, height and top-down RGB triples.
struct Reference {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

Reference readPpm(const std::string& path) {
    Reference ref;
    std::vector<uint8_t> bytes = readFile(path);
    int maxValue = 0, consumed = 0;
    std::string text(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 64));
    if (std::sscanf(text.c_str(), "P6 %d %d %d%n", &ref.width, &ref.height, &maxValue, &consumed) != 3) return ref;
    size_t start = (size_t)consumed + 1;  // one whitespace byte after the maximum
    ref.rgb.assign(bytes.begin() + start, bytes.end());
    return ref;
}

// A destination array with guard rows above and below it, so that a write
// outside the picture area shows up even without the sanitizers.
struct GuardedTarget {
    static constexpr uint16_t kGuard = 0x5A5A;
    static constexpr int kGuardRows = 4;
    int width, height;
    std::vector<uint16_t> memory;

    GuardedTarget(int w, int h, uint16_t fill = 0) : width(w), height(h), memory((h + 2 * kGuardRows) * w, kGuard) {
        for (int i = 0; i < w * h; ++i) bits()[i] = fill;
    }
    uint16_t* bits() { return memory.data() + kGuardRows * width; }
    uint16_t at(int x, int row) { return bits()[(height - 1 - row) * width + x]; }  // row from the top
    bool guardsIntact() const {
        for (int i = 0; i < kGuardRows * width; ++i)
            if (memory[i] != kGuard || memory[memory.size() - 1 - i] != kGuard) return false;
        return true;
    }
};

const PixelFormat kFiveFiveFive = pixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);

int decode(const std::vector<uint8_t>& file, GuardedTarget& target, int x = 0, int y = 0) {
    // A copy of exactly the file's size, so that the sanitizers see any read
    // past its end.
    std::vector<uint8_t> exact(file);
    exact.shrink_to_fit();
    return drawBmpFile(kFiveFiveFive, exact.data(), (uint32_t)exact.size(), target.bits(), target.width, target.height, x, y);
}

uint16_t packed(const Reference& ref, int x, int row) {
    const uint8_t* p = &ref.rgb[(size_t)(row * ref.width + x) * 3];
    return (uint16_t)packColor(kFiveFiveFive, p[0], p[1], p[2]);
}

class BmpDecoderTest : public ::testing::Test {
  protected:
    // Decodes `file` at (0, 0) into a black target of the reference's size and
    // compares every pixel with the reference colour packed to 5-5-5.
    void expectMatchesReference(const std::string& file, const std::string& reference) {
        SCOPED_TRACE(file);
        std::vector<uint8_t> bytes = readFile(kSuite + file);
        Reference ref = readPpm(kSuite + "reference/" + reference);
        ASSERT_FALSE(bytes.empty());
        ASSERT_GT(ref.width, 0);
        ASSERT_EQ((size_t)ref.width * ref.height * 3, ref.rgb.size());
        GuardedTarget target(ref.width, ref.height);
        EXPECT_EQ(1, decode(bytes, target));
        int wrong = 0;
        for (int row = 0; row < ref.height; ++row)
            for (int x = 0; x < ref.width; ++x)
                if (target.at(x, row) != packed(ref, x, row) && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << row << ": " << target.at(x, row) << " expected "
                                  << packed(ref, x, row);
        EXPECT_EQ(0, wrong);
        EXPECT_TRUE(target.guardsIntact());
    }
};

TEST_F(BmpDecoderTest, EveryGoodEightBitFileGivesTheReferenceColours) {
    for (const char* name : {"pal8", "pal8-0", "pal8gs", "pal8nonsquare", "pal8os2", "pal8rle", "pal8topdown",
                             "pal8v4", "pal8v5", "pal8w124", "pal8w125", "pal8w126"})
        expectMatchesReference(std::string("good/") + name + ".bmp", std::string(name) + ".ppm");
}

// Pixels that run-length deltas skip are left as they were: black on a new
// surface. A gap before the pixels and a colour table longer than 256 entries
// do not disturb the picture.
TEST_F(BmpDecoderTest, QuestionableFilesDecodeToTheirSensibleReading) {
    expectMatchesReference("questionable/pal8rletrns.bmp", "pal8rletrns-b.ppm");
    expectMatchesReference("questionable/pal8offs.bmp", "pal8.ppm");
    expectMatchesReference("questionable/pal8oversizepal.bmp", "pal8.ppm");
}

// Malformed files never touch memory outside the file or the target (the
// sanitizers and the guard rows watch) and are not reported as whole.
TEST_F(BmpDecoderTest, BadFilesAreRefusedOrDrawnPartlyWithinBounds) {
    for (const char* name : {"badbitssize", "badheadersize", "badpalettesize", "badrle", "badwidth", "pal8badindex",
                             "reallybig", "rletopdown", "shortfile"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = readFile(kSuite + "bad/" + name + ".bmp");
        ASSERT_FALSE(bytes.empty());
        for (int offset : {0, -60, 40}) {
            GuardedTarget target(127, 64);
            int whole = decode(bytes, target, offset, offset / 2);
            EXPECT_TRUE(target.guardsIntact()) << offset;
            // Only the files whose structure is sound but whose contents are
            // odd may still count as whole.
            if (std::string(name) != "badpalettesize" && std::string(name) != "pal8badindex") {
                EXPECT_EQ(0, whole) << offset;
            }
        }
    }
}

// Colour indices beyond the colour table draw black rather than reading past it.
TEST_F(BmpDecoderTest, IndicesBeyondTheColourTableDrawBlack) {
    std::vector<uint8_t> bytes = readFile(kSuite + "bad/pal8badindex.bmp");
    ASSERT_FALSE(bytes.empty());
    const uint32_t offset = bytes[10] | (bytes[11] << 8);
    const uint32_t used = bytes[46];  // 101 entries
    GuardedTarget target(127, 64, 0x1234);
    decode(bytes, target);
    int beyond = 0;
    for (int stored = 0; stored < 64; ++stored)
        for (int x = 0; x < 127; ++x)
            if (bytes[offset + stored * 128 + x] >= used) {
                ++beyond;
                EXPECT_EQ(0, target.at(x, 63 - stored));
            }
    EXPECT_GT(beyond, 0);
}

// Every cut of a file, uncompressed and run-length, stays inside the bytes
// it was given and reports the picture as incomplete. (The last byte is the
// padding of the last stored row or the end code's second byte; the former
// may go missing without loss.)
TEST_F(BmpDecoderTest, EveryTruncationIsSafeAndReportedIncomplete) {
    for (const char* name : {"good/pal8.bmp", "good/pal8rle.bmp", "good/pal8os2.bmp"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = readFile(kSuite + name);
        ASSERT_FALSE(bytes.empty());
        GuardedTarget target(127, 64);
        for (size_t cut = 0; cut + 1 < bytes.size(); cut += 3) {
            std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
            ASSERT_EQ(0, decode(part, target)) << cut;
        }
        EXPECT_TRUE(target.guardsIntact());
    }
}

// The picture lands at (x, y) with everything outside the destination cut
// away, on every side.
TEST_F(BmpDecoderTest, PlacementClipsToTheDestination) {
    std::vector<uint8_t> bytes = readFile(kSuite + "good/pal8rle.bmp");
    Reference ref = readPpm(kSuite + "reference/pal8rle.ppm");
    ASSERT_GT(ref.width, 0);
    struct Case {
        int x, y;
    };
    for (Case c : {Case{-5, -3}, Case{30, 20}, Case{-100, 10}, Case{0, -60}, Case{-127, 0}, Case{60, 40}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        GuardedTarget target(64, 40, 0x7FFF);
        decode(bytes, target, c.x, c.y);
        for (int row = 0; row < 40; ++row) {
            for (int x = 0; x < 64; ++x) {
                int px = x - c.x, py = row - c.y;
                bool inside = px >= 0 && px < ref.width && py >= 0 && py < ref.height;
                ASSERT_EQ(inside ? packed(ref, px, py) : 0x7FFF, target.at(x, row)) << x << "," << row;
            }
        }
        EXPECT_TRUE(target.guardsIntact());
    }
}

// Hand-made run-length streams for a 4 x 2 picture whose colour table maps
// index i to grey level i. Expected rows from the top, one character a pixel:
// a hex digit is the index drawn, '.' is untouched.
std::vector<uint8_t> rleFile(const std::vector<uint8_t>& codes, int width = 4, int height = 2) {
    std::vector<uint8_t> f(14 + 40 + 1024);
    auto put32 = [&f](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = (uint8_t)(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, (uint32_t)(f.size() + codes.size()));
    put32(10, (uint32_t)f.size());
    put32(14, 40);
    put32(18, (uint32_t)width);
    put32(22, (uint32_t)height);
    f[26] = 1;
    f[28] = 8;
    put32(30, 1);  // run-length
    for (int i = 0; i < 256; ++i) f[54 + 4 * i] = f[55 + 4 * i] = f[56 + 4 * i] = (uint8_t)(i * 8);
    f.insert(f.end(), codes.begin(), codes.end());
    return f;
}

struct RleCase {
    const char* name;
    std::vector<uint8_t> codes;
    const char* top;
    const char* bottom;
    int whole;
};

TEST_F(BmpDecoderTest, RunLengthCodesStayInsideTheirRows) {
    const RleCase cases[] = {
        {"runs and end of line", {2, 1, 2, 2, 0, 0, 4, 3, 0, 1}, "3333", "1122", 1},
        {"absolute run with padding", {0, 3, 1, 2, 3, 0, 1, 4, 0, 0, 0, 4, 5, 6, 7, 8, 0, 1}, "5678", "1234", 1},
        {"delta skips pixels", {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, "...2", "1...", 1},
        {"run past the row end is cut, not wrapped", {6, 9, 0, 0, 1, 3, 0, 1}, "3...", "9999", 0},
        {"absolute run past the row end is cut", {0, 6, 1, 2, 3, 4, 5, 6, 0, 1}, "....", "1234", 0},
        {"delta far beyond the picture", {0, 2, 200, 200, 5, 7, 0, 1}, "....", "....", 0},
        {"rows beyond the top are not drawn", {0, 0, 0, 0, 4, 7, 0, 1}, "....", "....", 0},
        {"absolute run cut short by the file", {0, 5, 1, 2}, "....", "12..", 0},
        {"no end-of-picture code", {4, 1}, "....", "1111", 0},
        {"lone escape byte", {4, 1, 0}, "....", "1111", 0},
        {"delta cut short", {4, 1, 0, 2, 1}, "....", "1111", 0},
        {"end of line on the last row then end", {4, 1, 0, 0, 4, 2, 0, 0, 0, 1}, "2222", "1111", 1},
    };
    for (const RleCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedTarget target(4, 2, 0x4000);
        int whole = decode(rleFile(c.codes), target);
        EXPECT_EQ(c.whole, whole);
        const char* rows[2] = {c.top, c.bottom};
        for (int row = 0; row < 2; ++row) {
            for (int x = 0; x < 4; ++x) {
                char want = rows[row][x];
                uint16_t expected = want == '.' ? 0x4000 : (uint16_t)packColor(kFiveFiveFive, (want - '0') * 8, (want - '0') * 8,
                                                                               (want - '0') * 8);
                EXPECT_EQ(expected, target.at(x, row)) << x << "," << row;
            }
        }
        EXPECT_TRUE(target.guardsIntact());
    }
}

TEST_F(BmpDecoderTest, UnsupportedFormatsAreRefusedWithoutDrawing) {
    std::vector<uint8_t> good = rleFile({4, 1, 0, 0, 4, 1, 0, 1});
    struct Edit {
        const char* name;
        size_t at;
        uint8_t value;
    };
    for (Edit e : {Edit{"not BM", 0, 'X'}, Edit{"4 bits", 28, 4}, Edit{"bit fields", 30, 3},
                   Edit{"header too small", 14, 20}, Edit{"header beyond file", 15, 0x40},
                   Edit{"zero width", 18, 0}, Edit{"pixels beyond file", 12, 0x10}}) {
        SCOPED_TRACE(e.name);
        std::vector<uint8_t> bad = good;
        bad[e.at] = e.value;
        GuardedTarget target(4, 2, 0x4000);
        EXPECT_EQ(0, decode(bad, target));
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(0x4000, target.at(x, row));
    }
}

// Through the platform: the resource is found by number and drawn into the
// surface bound to the context; a missing resource draws nothing.
TEST_F(BmpDecoderTest, DrawBitmapResourceDrawsIntoTheSurfaceOfTheContext) {
    scripted::reset();
    scripted::script.replacedResources[{ResourceBitmap, 777}] = rleFile({4, 1, 0, 0, 0, 4, 1, 2, 3, 4, 0, 1});
    scripted::script.hiddenResources.push_back({ResourceBitmap, 778});
    Surface surface = {};
    ASSERT_EQ(1, createSurface(&surface, 16, 6, 3, kEnglishTexts));
    drawBitmapResource(kFiveFiveFive, surface.dc, 1, 1, 777);
    drawBitmapResource(kFiveFiveFive, surface.dc, 0, 0, 778);
    auto pixel = [&surface](int x, int row) { return surfaceBits(surface)[(2 - row) * 8 + x]; };
    auto grey = [](int i) { return (uint16_t)packColor(kFiveFiveFive, i * 8, i * 8, i * 8); };
    for (int x = 0; x < 8; ++x) EXPECT_EQ(0, pixel(x, 0));
    EXPECT_EQ(0, pixel(0, 1));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(grey(x + 1), pixel(x + 1, 1));
        EXPECT_EQ(grey(1), pixel(x + 1, 2));
    }
    EXPECT_EQ(0, pixel(5, 1));
    destroySurface(&surface);
}

}  // namespace
