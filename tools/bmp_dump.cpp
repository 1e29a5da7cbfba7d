// Decodes an 8-bit BMP file with the program's own decoder into a 5-5-5
// picture and writes it as a binary PPM, each channel widened back to 8 bits
// (v5 << 3 | v5 >> 2), so another decoder's output can be compared with it.
// Usage: snowlark_bmp_dump IN.bmp OUT.ppm
// Exit status: 0 decoded whole, 1 the decoder refused or cut the file short,
// 2 usage or file error.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/common/read_file.h"
#include "render/bitmap_resource.h"
#include "render/pixel_format.h"

namespace {

uint8_t widen(uint32_t v5) { return (uint8_t)((v5 << 3) | (v5 >> 2)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s IN.bmp OUT.ppm\n", argv[0]);
        return 2;
    }
    std::vector<uint8_t> file;
    if (!readWholeFile(argv[1], &file) || file.size() < 26) {
        fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }
    const int32_t width = (int32_t)((uint32_t)file[18] | (uint32_t)file[19] << 8 | (uint32_t)file[20] << 16 |
                                    (uint32_t)file[21] << 24);
    int32_t height = (int32_t)((uint32_t)file[22] | (uint32_t)file[23] << 8 | (uint32_t)file[24] << 16 |
                               (uint32_t)file[25] << 24);
    if (height < 0) height = -height;
    if (width <= 0 || width > 8192 || height <= 0 || height > 8192) {
        fprintf(stderr, "%s: unusable size %d x %d\n", argv[0], width, height);
        return 2;
    }
    const PixelFormat fiveFiveFive = pixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);
    std::vector<uint16_t> bits((size_t)width * (size_t)height, 0);
    const int whole = drawBmpFile(fiveFiveFive, file.data(), (uint32_t)file.size(), bits.data(), width, height, 0, 0);

    FILE* out = fopen(argv[2], "wb");
    if (!out) {
        fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 2;
    }
    fprintf(out, "P6\n%d %d\n255\n", width, height);
    std::vector<uint8_t> line((size_t)width * 3);
    for (int32_t y = 0; y < height; ++y) {
        const uint16_t* row = bits.data() + (size_t)(height - 1 - y) * (size_t)width;  // bottom-up
        for (int32_t x = 0; x < width; ++x) {
            line[3 * x] = widen(row[x] >> 10 & 31);
            line[3 * x + 1] = widen(row[x] >> 5 & 31);
            line[3 * x + 2] = widen(row[x] & 31);
        }
        fwrite(line.data(), 1, line.size(), out);
    }
    fclose(out);
    return whole ? 0 : 1;
}
