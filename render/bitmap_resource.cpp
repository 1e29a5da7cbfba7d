#include "render/bitmap_resource.h"

#include "platform/gdi.h"
#include "platform/resources.h"
#include "render/pixel_format.h"

namespace {

// The file says what it likes about sizes and offsets; every read below is
// checked against the bytes actually held, and every write against the
// destination array, so a damaged file draws what it can and nothing else.

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // the old 12-byte header with 16-bit sizes
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;

uint32_t read16(const uint8_t* p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8); }
uint32_t read32(const uint8_t* p) { return read16(p) | (read16(p + 2) << 16); }

// The destination: a bottom-up array and where the picture's top-left lands.
struct Target {
    uint16_t* bits;
    int64_t width;
    int64_t height;
    int64_t x;
    int64_t y;
};

// Writes `count` pixels of picture row `row` from picture column `col` on,
// taking colour-table indices from `indices`, or the one index there for
// all of them when `step` is 0 (a run). Columns outside the picture
// (0..pictureWidth) and outside the destination are dropped.
void putPixels(const Target& t, const uint16_t* colors, int64_t pictureWidth, int64_t row, int64_t col,
               const uint8_t* indices, int64_t count, int64_t step) {
    const int64_t dy = t.y + row;
    if (dy < 0 || dy >= t.height) return;
    int64_t first = col;
    int64_t last = col + count;  // exclusive
    if (first < 0) first = 0;
    if (last > pictureWidth) last = pictureWidth;
    if (first < -t.x) first = -t.x;
    if (last > t.width - t.x) last = t.width - t.x;
    if (first >= last) return;
    uint16_t* out = t.bits + (t.height - 1 - dy) * t.width + t.x + first;
    const uint8_t* in = indices + (first - col);
    const int n = (int)(last - first);  // at most a row
    if (step == 0) {
        const uint16_t color = colors[indices[0]];
        for (int i = 0; i < n; ++i) out[i] = color;
    } else {
        for (int i = 0; i < n; ++i) out[i] = colors[in[i]];
    }
}

// Decodes run-length codes into rows counted from the bottom. Returns 1 when
// the end-of-picture code is reached with nothing damaged on the way.
// When the whole picture lands inside the destination (the usual case: a
// picture drawn at its own size into a surface of that size), a code that
// stays within its row is written straight to the row; any other goes
// through putPixels' clipping, as every code would.
int decodeRle8(const Target& t, const uint16_t* colors, int64_t width, int64_t height, const uint8_t* p,
               const uint8_t* end) {
    const bool direct = t.x == 0 && t.y == 0 && t.width >= width && t.height >= height;
    int64_t col = 0;
    int64_t rowFromBottom = 0;
    int intact = 1;
    while (end - p >= 2) {
        const uint32_t first = p[0];
        const uint32_t second = p[1];
        p += 2;
        const int64_t row = height - 1 - rowFromBottom;  // negative once past the top row
        if (first > 0) {
            if (row < 0) return 0;  // pixels beyond the last row
            if (col + first > width) {
                intact = 0;
                putPixels(t, colors, width, row, col, &p[-1], first, 0);
            } else if (direct) {
                uint16_t* out = t.bits + (t.height - 1 - row) * t.width + col;
                const uint16_t color = colors[p[-1]];
                for (uint32_t i = 0; i < first; ++i) out[i] = color;
            } else {
                putPixels(t, colors, width, row, col, &p[-1], first, 0);
            }
            col += first;
            continue;
        }
        if (second == 0) {  // end of line
            col = 0;
            rowFromBottom += 1;
        } else if (second == 1) {  // end of picture
            return intact;
        } else if (second == 2) {  // delta: skip pixels, which stay as they are
            if (end - p < 2) return 0;
            col += p[0];
            rowFromBottom += p[1];
            p += 2;
        } else {  // absolute run, padded to an even length
            const int64_t padded = (second + 1) & ~1u;
            const int64_t held = end - p;
            const int64_t count = held < second ? held : second;
            if (row < 0) return 0;
            if (col + second > width) intact = 0;
            if (direct && col + count <= width) {
                uint16_t* out = t.bits + (t.height - 1 - row) * t.width + col;
                for (int64_t i = 0; i < count; ++i) out[i] = colors[p[i]];
            } else {
                putPixels(t, colors, width, row, col, p, count, 1);
            }
            if (held < padded) return 0;
            col += second;
            p += padded;
        }
    }
    return 0;  // cut short before the end-of-picture code
}

// The picture whose info header starts at data[headerAt] and whose pixels at
// data[pixelOffset], of the `size` bytes held at data.
int decodePicture(const PixelFormat& format, const uint8_t* data, uint32_t size, uint32_t headerAt, uint32_t pixelOffset,
                  uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t x, int32_t y) {
    if (size < headerAt + 4) return 0;
    const uint32_t headerSize = read32(data + headerAt);
    if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) return 0;
    if (headerSize > size - headerAt) return 0;
    const uint8_t* h = data + headerAt;

    int64_t width, height;
    uint32_t bitCount, compression, colorCount, entrySize;
    if (headerSize == kCoreHeaderSize) {
        width = read16(h + 4);
        height = read16(h + 6);
        bitCount = read16(h + 10);
        compression = kRgb;
        colorCount = 256;
        entrySize = 3;
    } else {
        width = (int32_t)read32(h + 4);
        height = (int32_t)read32(h + 8);
        bitCount = read16(h + 14);
        compression = read32(h + 16);
        const uint32_t used = read32(h + 32);
        colorCount = (used == 0 || used > 256) ? 256 : used;
        entrySize = 4;
    }
    if (bitCount != 8 || (compression != kRgb && compression != kRle8)) return 0;
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0) return 0;
    if (topDown && compression == kRle8) return 0;  // run-length pictures are bottom-up only

    // The colour table, packed once; entries the file does not hold, and
    // indices beyond the table, draw black.
    uint16_t colors[256] = {};
    const uint32_t tableStart = headerAt + headerSize;
    const uint32_t tableHeld = (size - tableStart) / entrySize;
    const uint32_t entries = colorCount < tableHeld ? colorCount : tableHeld;
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* e = data + tableStart + i * entrySize;  // blue, green, red
        colors[i] = (uint16_t)packColor(format, e[2], e[1], e[0]);
    }

    if (pixelOffset >= size) return 0;
    const uint8_t* pixels = data + pixelOffset;
    const uint8_t* end = data + size;
    Target target = {dstBits, dstBits ? dstWidth : 0, dstBits ? dstHeight : 0, x, y};
    if (target.width < 0) target.width = 0;
    if (target.height < 0) target.height = 0;

    if (compression == kRle8) return decodeRle8(target, colors, width, height, pixels, end);

    // Uncompressed: rows padded to 4 bytes, stored bottom-up unless the height
    // was negative. Only the rows the file holds are drawn.
    const int64_t stride = (width + 3) & ~(int64_t)3;
    const int64_t held = end - pixels;
    for (int64_t stored = 0; stored < height; ++stored) {
        const int64_t offset = stored * stride;
        if (offset >= held) return 0;
        const int64_t count = held - offset < width ? held - offset : width;
        const int64_t row = topDown ? stored : height - 1 - stored;
        putPixels(target, colors, width, row, 0, pixels + offset, count, 1);
        if (count < width) return 0;
    }
    return 1;
}

}  // namespace

int drawBmpFile(const PixelFormat& format, const uint8_t* data, uint32_t size, uint16_t* dstBits, int32_t dstWidth,
                int32_t dstHeight, int32_t x, int32_t y) {
    if (!data || size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') return 0;
    return decodePicture(format, data, size, kFileHeaderSize, read32(data + 10), dstBits, dstWidth, dstHeight, x, y);
}

int drawPackedBmp(const PixelFormat& format, const uint8_t* data, uint32_t size, uint32_t pixelOffset,
                  uint16_t* dstBits, int32_t dstWidth, int32_t dstHeight, int32_t x, int32_t y) {
    if (!data) return 0;
    return decodePicture(format, data, size, 0, pixelOffset, dstBits, dstWidth, dstHeight, x, y);
}

void drawBitmapResource(const PixelFormat& format, DcHandle dc, int32_t x, int32_t y, int32_t id) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!platFindResource(ResourceBitmap, id, &data, &size)) return;  // a missing picture draws nothing
    uint16_t* bits = nullptr;
    int width = 0, height = 0;
    if (!platDcPixels(dc, &bits, &width, &height)) return;
    drawBmpFile(format, data, size, bits, width, height, x, y);
}
