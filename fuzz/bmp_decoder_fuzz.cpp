// Feeds arbitrary bytes to the BMP decoder as a picture file. Bytes 6 and 7
// (the file header's reserved fields, which the decoder ignores) pick where
// the picture lands, so that clipping on every side is exercised too.
#include "render/bitmap_resource.h"
#include "render/pixel_format.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PixelFormat format = pixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);
    if (size > (1u << 20)) return 0;
    int32_t x = size > 7 ? (int8_t)data[6] : 0;
    int32_t y = size > 7 ? (int8_t)data[7] : 0;
    // The file and the target are separate heap blocks of exactly their size,
    // so that any access past either end is caught.
    std::vector<uint8_t> file(data, data + size);
    std::vector<uint16_t> target(96 * 64);
    drawBmpFile(format, file.data(), (uint32_t)file.size(), target.data(), 96, 64, x, y);
    return 0;
}
