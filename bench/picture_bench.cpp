// The pictures the scene decodes at every start, from the resources compiled
// into the program: the station (640 x 480, run-length coded), the character
// sheet (768 x 1120), each into memory already written once, so
// that what is timed is the decoding and not the first touch of new pages.
//   picture_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include "characters/character_sheet.h"
#include "characters/sheet_block.h"
#include "platform/resources.h"
#include "render/bitmap_resource.h"
#include "render/pixel_format.h"
#include "render/screen_geometry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const PixelFormat kFiveFiveFive = pixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);

void BM_StationPicture(benchmark::State& state) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!platFindResource(ResourceBitmap, 250, &data, &size)) return state.SkipWithError("no station picture");
    std::vector<uint16_t> bits((size_t)kScreenWidth * kScreenHeight, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawBmpFile(kFiveFiveFive, data, size, bits.data(), kScreenWidth, kScreenHeight, 0, 0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * kScreenWidth * kScreenHeight);
}

// The sheet's picture as the loader finds it in its block.
struct SheetPicture {
    const uint8_t* picture = nullptr;
    uint32_t size = 0;
    uint32_t pixelOffset = 0;
    int32_t width = 0, height = 0;
};

SheetPicture sheetPicture() {
    SheetPicture s;
    const uint8_t* block = nullptr;
    uint32_t size = 0;
    if (!platFindResource(ResourceRcdata, kSheetResourceId, &block, &size) || !checkSheetBlock(block, size)) return s;
    CharacterSheet sheet = {};
    std::memcpy(sheet.header, block, kSheetHeaderBytes);
    s.picture = block + sheetPictureOffset(sheet);
    s.size = (uint32_t)sheetPictureSize(sheet);
    BitmapInfoHeader h = readPictureHeader(s.picture);
    s.pixelOffset = 40 + 4 * sheetColorEntryCount(h);
    s.width = h.biWidth;
    s.height = h.biHeight;
    return s;
}

uint16_t* drawSheet(const SheetPicture& s, std::vector<uint16_t>& bits) {
    drawPackedBmp(kFiveFiveFive, s.picture, s.size, s.pixelOffset, bits.data(), s.width, s.height, 0, 0);
    return bits.data();
}

void BM_SheetPicture(benchmark::State& state) {
    SheetPicture s = sheetPicture();
    if (!s.picture) return state.SkipWithError("no sheet");
    std::vector<uint16_t> bits((size_t)s.width * (size_t)s.height, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawSheet(s, bits));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * s.width * s.height);
}

}  // namespace

BENCHMARK(BM_StationPicture);
BENCHMARK(BM_SheetPicture);

BENCHMARK_MAIN();
