// Cost of the snow per frame, each beside a plain memory copy of the same
// bytes: the wind relaxation against the field's 512 KB, the flakes against
// their sprite bytes, and a whole worst-case frame against the 640 x 480
// frame. The frame budget is 50 ms.
#include "platform/scripted/scripted_platform.h"
#include "render/surface.h"
#include "scene/background.h"
#include "scene/scene.h"
#include "snow/flake_drawing.h"
#include "snow/flakes.h"
#include "snow/random.h"
#include "snow/wind_field.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

Scene gBenchScene;  // the wind field alone is half a megabyte
FlakePool gFullPool;
alignas(64) unsigned char gCopyFrom[1 << 20];
alignas(64) unsigned char gCopyTo[1 << 20];

// The whole scene as the saver sets it up (characters shown, music on), a
// stirred wind field with its floor of small values, a half-built ground
// layer and a full pool of falling flakes spread over the screen, none of
// them about to land.
void prepareScene() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    scripted::reset();
    if (!setupScene(gBenchScene, kDefaultSettings, 0x100, 1, kJapaneseTexts)) std::abort();
    uint16_t* strip = surfaceBits(gBenchScene.groundStrip);
    for (int i = 0; i < 640 * 12; ++i) strip[i] = 0x7FFF;  // twelve white rows: long runs to scan

    seedRandom(20261216);
    for (int frame = 0; frame < 200; ++frame) updateWindField(gBenchScene.wind);
    for (int n = 0; n < FlakePoolSize; ++n) {
        const int32_t x = nextRandom() % 960 - 480;
        const int32_t y = nextRandom() % 600 - 480;
        spawnFlake(gBenchScene.flakes, x, y, nextRandom() % 256 + 16, 0, 4608);
    }
    gFullPool = gBenchScene.flakes;
}

void copyBytes(benchmark::State& state, size_t bytes) {
    for (auto _ : state) {
        std::memcpy(gCopyTo, gCopyFrom, bytes);
        benchmark::DoNotOptimize(gCopyTo);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
}

void BM_UpdateWindField(benchmark::State& state) {
    prepareScene();
    for (auto _ : state) updateWindField(gBenchScene.wind);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)sizeof(WindField));
}

void BM_RelaxWindField(benchmark::State& state) {
    prepareScene();
    for (auto _ : state) {
        relaxWindField(gBenchScene.wind);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)sizeof(WindField));
}

void BM_MemcpyWindFieldBytes(benchmark::State& state) { copyBytes(state, sizeof(WindField)); }

void BM_MoveAndDrawFullPool(benchmark::State& state) {
    prepareScene();
    for (auto _ : state) {
        gBenchScene.flakes = gFullPool;  // the same 384 flakes every time
        moveFlakes(gBenchScene.flakes, gBenchScene.wind);
        drawFlakes(gBenchScene.backBuffer, gBenchScene.groundStrip, gBenchScene.flakes, gBenchScene.flakeSprites,
                   gBenchScene.pixelFormat, 1);
    }
}

// Every flake reads its 28 x 28 sprite and the same area of the back buffer.
void BM_MemcpyFlakeSpriteBytes(benchmark::State& state) { copyBytes(state, FlakePoolSize * 28 * 28 * 2); }

// The scene's own frame while a picture fades in (the picture copied and a
// wipe tile ANDed over 300 cells), with 384 live flakes, both actors and the
// strip composite. The scripted platform's present is one more frame copy.
void BM_WorstCaseFrame(benchmark::State& state) {
    prepareScene();
    for (auto _ : state) {
        gBenchScene.flakes = gFullPool;
        gBenchScene.background.phase = FadingIn;
        gBenchScene.background.phaseStep = 7;
        drawFrame(gBenchScene);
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
