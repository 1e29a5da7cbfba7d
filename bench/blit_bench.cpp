// The blits at the sizes the scene uses, each beside a plain memcpy of the
// same number of bytes: the floor no pixel loop can beat. Compare medians:
//   blit_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include "render/blit.h"
#include "render/pixel_format.h"
#include "render/screen_geometry.h"
#include "render/surface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const PixelFormat kFiveFiveFive = pixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);

struct Arrays {
    std::vector<uint16_t> screen = std::vector<uint16_t>(kScreenWidth * kScreenHeight);
    std::vector<uint16_t> strip = std::vector<uint16_t>(kScreenWidth * 30);
    std::vector<uint16_t> sprite = std::vector<uint16_t>(28 * 28);
    std::vector<uint16_t> wipe = std::vector<uint16_t>(512 * 32);
    std::vector<uint16_t> picture = std::vector<uint16_t>(kScreenWidth * kScreenHeight);

    Arrays() {
        uint32_t seed = 12345;
        auto next = [&seed]() {
            seed = seed * 214013u + 2531011u;
            return (uint16_t)((seed >> 16) & 0x7FFF);
        };
        for (uint16_t& p : screen) p = next() & 0x3DEF;  // dim scene
        for (uint16_t& p : picture) p = next();
        for (uint16_t& p : strip) p = next() & 0x1CE7;
        for (size_t i = 0; i < sprite.size(); ++i) sprite[i] = (i % 5 == 0) ? 0 : next();  // some keyed-out pixels
        for (size_t i = 0; i < wipe.size(); ++i) wipe[i] = (i & 1) ? 0x7FFF : 0;
    }
};

Arrays& arrays() {
    static Arrays a;
    return a;
}

const ClipRect kScreenClip = {0, 0, kScreenWidth, kScreenHeight};

void setBytes(benchmark::State& state, size_t pixels) {
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(pixels * sizeof(uint16_t)));
}

// The floor: one memcpy of `pixels` 16-bit pixels.
void memcpyOf(benchmark::State& state, size_t pixels) {
    Arrays& a = arrays();
    for (auto _ : state) {
        std::memcpy(a.screen.data(), a.picture.data(), pixels * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
    setBytes(state, pixels);
}

void BM_Memcpy_28x28(benchmark::State& state) { memcpyOf(state, 28 * 28); }
void BM_Memcpy_32x32(benchmark::State& state) { memcpyOf(state, 32 * 32); }
void BM_Memcpy_640x30(benchmark::State& state) { memcpyOf(state, 640 * 30); }
void BM_Memcpy_640x480(benchmark::State& state) { memcpyOf(state, 640 * 480); }

// A flake: 28 x 28 added with key 0 into the back buffer, clipped to the screen.
void BM_BlitAdd_28x28_Key(benchmark::State& state) {
    Arrays& a = arrays();
    for (auto _ : state) {
        blitAdd(kFiveFiveFive, a.screen.data(), kScreenWidth, kScreenHeight, 300, 200, &kScreenClip, 0, 1, a.sprite.data(), 28, 28,
                0, 0, 28, 28, 1);
        benchmark::ClobberMemory();
    }
    setBytes(state, 28 * 28);
}

// The ground strip added whole onto the back buffer at row 450.
void BM_BlitAdd_640x30(benchmark::State& state) {
    Arrays& a = arrays();
    for (auto _ : state) {
        blitAdd(kFiveFiveFive, a.screen.data(), kScreenWidth, kScreenHeight, 0, kGroundTop, nullptr, -1, 1, a.strip.data(), kScreenWidth, 30,
                0, 0, kScreenWidth, 30, 1);
        benchmark::ClobberMemory();
    }
    setBytes(state, 640 * 30);
}

// One wipe cell: a 32 x 32 tile ANDed onto the composite.
void BM_BlitAndMask_32x32(benchmark::State& state) {
    Arrays& a = arrays();
    for (auto _ : state) {
        blitAndMask(a.screen.data(), kScreenWidth, kScreenHeight, 320, 224, nullptr, -1, 1, a.wipe.data(), 512, 32,
                    256, 0, 32, 32, 1);
        benchmark::ClobberMemory();
    }
    setBytes(state, 32 * 32);
}

// An actor frame: keyed copy with black as the key.
void BM_BlitKeyed_28x28_Key(benchmark::State& state) {
    Arrays& a = arrays();
    for (auto _ : state) {
        blitKeyed(a.screen.data(), kScreenWidth, kScreenHeight, 300, 200, &kScreenClip, 0, 1, a.sprite.data(), 28, 28,
                  0, 0, 28, 28, 1);
        benchmark::ClobberMemory();
    }
    setBytes(state, 28 * 28);
}

// Keyless copies: one block move per row.
void BM_BlitKeyed_640x30_NoKey(benchmark::State& state) {
    Arrays& a = arrays();
    for (auto _ : state) {
        blitKeyed(a.screen.data(), kScreenWidth, kScreenHeight, 0, 450, nullptr, -1, 1, a.strip.data(), kScreenWidth,
                  30, 0, 0, kScreenWidth, 30, 1);
        benchmark::ClobberMemory();
    }
    setBytes(state, 640 * 30);
}

void BM_BlitKeyed_28x28_NoKey(benchmark::State& state) {
    Arrays& a = arrays();
    for (auto _ : state) {
        blitKeyed(a.screen.data(), kScreenWidth, kScreenHeight, 300, 200, &kScreenClip, -1, 1, a.sprite.data(), 28, 28,
                  0, 0, 28, 28, 1);
        benchmark::ClobberMemory();
    }
    setBytes(state, 28 * 28);
}

// A graded sprite: the glow added at 50 percent onto a black 28 x 28 sprite.
void BM_BlitAddScaled_28x28(benchmark::State& state) {
    Arrays& a = arrays();
    std::vector<uint16_t> target(28 * 28);
    for (auto _ : state) {
        blitAddScaled(kFiveFiveFive, target.data(), 28, 28, 0, 0, nullptr, -1, 1, a.sprite.data(), 28, 28, 0, 0, 28, 28, 50, 1);
        benchmark::ClobberMemory();
    }
    setBytes(state, 28 * 28);
}

// The frame's whole-surface copy of the composite into the back buffer.
void BM_CopyWords_640x480(benchmark::State& state) {
    Arrays& a = arrays();
    for (auto _ : state) {
        copyWords(a.screen.data(), a.picture.data(), kScreenWidth * kScreenHeight / 2);
        benchmark::ClobberMemory();
    }
    setBytes(state, 640 * 480);
}

}  // namespace

BENCHMARK(BM_Memcpy_28x28);
BENCHMARK(BM_BlitAdd_28x28_Key);
BENCHMARK(BM_BlitKeyed_28x28_Key);
BENCHMARK(BM_BlitKeyed_28x28_NoKey);
BENCHMARK(BM_BlitAddScaled_28x28);
BENCHMARK(BM_Memcpy_32x32);
BENCHMARK(BM_BlitAndMask_32x32);
BENCHMARK(BM_Memcpy_640x30);
BENCHMARK(BM_BlitAdd_640x30);
BENCHMARK(BM_BlitKeyed_640x30_NoKey);
BENCHMARK(BM_Memcpy_640x480);
BENCHMARK(BM_CopyWords_640x480);

BENCHMARK_MAIN();
