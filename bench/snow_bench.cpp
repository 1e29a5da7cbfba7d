// Cost of the snow per frame, each beside a plain memory copy of the same
// bytes: the wind relaxation against the field's 512 KB, the flakes against
// their sprite bytes, and a whole worst-case frame against the 640 x 480
// frame. The frame budget is 50 ms.
#include "platform/scripted/scripted_platform.h"
#include "render/blit.h"
#include "render/pixel_format.h"
#include "render/surface.h"
#include "scene/scene_state.h"
#include "shell/saver_settings.h"
#include "snow/flake_drawing.h"
#include "snow/flake_sprites.h"
#include "snow/flakes.h"
#include "snow/ground.h"
#include "snow/random.h"
#include "snow/wind_field.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

Snowflake gFullPool[FlakePoolSize];
alignas(64) unsigned char gCopyFrom[1 << 20];
alignas(64) unsigned char gCopyTo[1 << 20];

void makeSurface(int id, int width, int height) {
    if (!surfaceBits(gScene.surfaces[id])) createSurface(&gScene.surfaces[id], 16, width, height);
}

// The scene's surfaces, a stirred wind field with its floor of small values,
// a grey picture, a half-built ground layer and a full pool of falling flakes
// spread over the screen, none of them about to land.
void prepareScene() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    scripted::reset();
    makeSurface(BackBuffer, 640, 480);
    probePixelFormat(gScene.surfaces[BackBuffer].dc, gScene.surfaces[BackBuffer].image, 16);
    makeSurface(Composite, 640, 480);
    makeSurface(BackgroundPicture, 640, 480);
    makeSurface(GroundStrip, 640, 30);
    makeSurface(WipeMask, 512, 32);
    for (int id = FlakeSpriteFirst; id <= FlakeSpriteLast; ++id) makeSurface(id, 28, 28);
    buildFlakeSprites();
    fillWords(surfaceBits(gScene.surfaces[BackgroundPicture]), 0x21082108u, 153600);
    fillWords(surfaceBits(gScene.surfaces[WipeMask]), 0xFFFF7BDEu, 512 * 32 / 2);
    uint16_t* strip = surfaceBits(gScene.surfaces[GroundStrip]);
    for (int i = 0; i < 640 * 12; ++i) strip[i] = 0x7FFF;  // twelve white rows: long runs to scan

    seedRandom(20261216);
    for (int frame = 0; frame < 200; ++frame) updateWindField();
    for (int n = 0; n < FlakePoolSize; ++n) {
        const int32_t x = nextRandom() % 960 - 480;
        const int32_t y = nextRandom() % 600 - 480;
        spawnFlake(x, y, nextRandom() % 256 + 16, 0, 4608);
    }
    std::memcpy(gFullPool, gFlakes, sizeof gFullPool);
}

void copyBytes(benchmark::State& state, size_t bytes) {
    for (auto _ : state) {
        std::memcpy(gCopyTo, gCopyFrom, bytes);
        benchmark::DoNotOptimize(gCopyTo);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
}

// The work of a frame while a picture fades in: the picture copied into the
// composite and one wipe tile ANDed over its 300 cells.
void fadeInStep() {
    Surface& composite = gScene.surfaces[Composite];
    const Surface& mask = gScene.surfaces[WipeMask];
    copyWords(surfaceBits(composite), surfaceBits(gScene.surfaces[BackgroundPicture]), surfaceWordCount(composite));
    for (int y = 0; y < 480; y += 32)
        for (int x = 0; x < 640; x += 32)
            blitAndMask(surfaceBits(composite), 640, 480, x, y, nullptr, -1, 1, surfaceBits(mask), 512, 32, 32 * 7, 0,
                        32, 32, 1);
}

void BM_UpdateWindField(benchmark::State& state) {
    prepareScene();
    for (auto _ : state) updateWindField();
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)sizeof gWindField);
}

void BM_RelaxWindField(benchmark::State& state) {
    prepareScene();
    for (auto _ : state) {
        relaxWindField();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)sizeof gWindField);
}

void BM_MemcpyWindFieldBytes(benchmark::State& state) { copyBytes(state, sizeof gWindField); }

void BM_MoveAndDrawFullPool(benchmark::State& state) {
    prepareScene();
    for (auto _ : state) {
        std::memcpy(gFlakes, gFullPool, sizeof gFlakes);  // the same 384 flakes every time
        moveFlakes();
        drawFlakes(1);
    }
}

// Every flake reads its 28 x 28 sprite and the same area of the back buffer.
void BM_MemcpyFlakeSpriteBytes(benchmark::State& state) { copyBytes(state, FlakePoolSize * 28 * 28 * 2); }

void BM_WorstCaseFrame(benchmark::State& state) {
    prepareScene();
    Surface& back = gScene.surfaces[BackBuffer];
    int64_t frame = 0;
    for (auto _ : state) {
        std::memcpy(gFlakes, gFullPool, sizeof gFlakes);
        fadeInStep();
        copyWords(surfaceBits(back), surfaceBits(gScene.surfaces[Composite]), surfaceWordCount(back));
        if ((frame++ & 1) == 0) spawnScheduledFlake();  // the pool is full: dropped
        updateWindField();
        moveFlakes();
        drawFlakes(1);
        compositeGroundStrip();
        benchmark::ClobberMemory();
    }
}

void BM_MemcpyFrameBytes(benchmark::State& state) { copyBytes(state, 640 * 480 * 2); }

}  // namespace

BENCHMARK(BM_UpdateWindField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelaxWindField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyWindFieldBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveAndDrawFullPool)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFlakeSpriteBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFrameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
