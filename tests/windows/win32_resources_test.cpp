// The resources compiled in by the resource script are the files under
// resources/, byte for byte; a bitmap comes back as the whole BMP file.
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Returns the bytes unchanged, read in binary mode. A file that cannot be opened gives the same
// empty vector as an empty file, so callers must check for that.
std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
    return bytes;
}

struct ResourceCase {
    int type;
    int id;
    const char* file;
};

TEST(Win32Resources, EveryResourceIsItsFile) {
    const ResourceCase cases[] = {
        {ResourceBitmap, 250, "station1.bmp"}, {ResourceBitmap, 251, "station2.bmp"},
        {ResourceBitmap, 240, "wipe.bmp"},     {ResourceBitmap, 201, "preview.bmp"},
        {ResourceRcdata, 300, "characters.brd"}, {ResourceRcdata, 400, "song.mid"},
    };
    for (const ResourceCase& c : cases) {
        // SNOWLARK_SOURCE_DIR is joined to the next literal by the compiler, so it must be defined
        // as a quoted string.
        std::vector<uint8_t> file = readFile(std::string(SNOWLARK_SOURCE_DIR "/resources/") + c.file);
        ASSERT_FALSE(file.empty()) << c.file;
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(platFindResource(c.type, c.id, &data, &size), 1) << c.file;
        // Windows stores a bitmap resource without the 14-byte file header, so for the BMP files
        // the sizes agree only if that header has been put back.
        ASSERT_EQ(size, file.size()) << c.file;
        EXPECT_EQ(std::vector<uint8_t>(data, data + size), file) << c.file;
    }
}

TEST(Win32Resources, ABitmapIsBuiltOnceAndKept) {
    const uint8_t* first = nullptr;
    const uint8_t* second = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(platFindResource(ResourceBitmap, 201, &first, &size), 1);
    ASSERT_EQ(platFindResource(ResourceBitmap, 201, &second, &size), 1);
    // Compares addresses, not contents: a copy rebuilt on each call would hold equal bytes but
    // fail here.
    EXPECT_EQ(first, second);
}

TEST(Win32Resources, MissingResourcesAreNotFound) {
    // The first two ids are unused. The last two exist, but under the other type: 250 is a bitmap
    // and 300 is raw data, so a lookup by id alone would wrongly find them.
    const int cases[][2] = {{ResourceBitmap, 252}, {ResourceRcdata, 301}, {ResourceRcdata, 250}, {ResourceBitmap, 300}};
    for (const auto& c : cases) {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(platFindResource(c[0], c[1], &data, &size), 0) << c[0] << " " << c[1];
    }
}

}  // namespace
