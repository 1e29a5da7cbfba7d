// One timer callback's work for the built-in song (58 ticks at 180 beats per
// minute, fewer or more as the song's tempo says), median and worst over the
// whole song, target under 50 us. Twice: on a MIDI output that only counts
// bytes (the sequencer's own work), and on a FluidSynth synthesizer fed
// directly, without an audio driver, rendered between callbacks outside the
// measured time (the work of the saver's timer thread).
//
// The MIDI output and the timer are this program's own, so that each
// callback is called and timed directly.
#include "music/midi_sequencer.h"
#include "platform/common/fluid_gm_synth.h"
#include "platform/midi_out.h"
#include "platform/periodic_timer.h"
#include "platform/resources.h"

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

fluid_synth_t* gSynth = nullptr;  // null: the counting output
uint64_t gBytesSent = 0;
uint32_t gNextTimer = 1;
uint32_t gPeriodMs = 10;

}  // namespace

uint32_t platMidiOutOpen(MidiOutHandle* handle) {
    *handle = 1;
    return MidiOk;
}
uint32_t platMidiOutShortMsg(MidiOutHandle, uint32_t message) {
    gBytesSent += 3;
    if (gSynth) synthSendShort(gSynth, message);
    return MidiOk;
}
uint32_t platMidiOutPrepareHeader(MidiOutHandle, MidiHeader*) { return MidiOk; }
uint32_t platMidiOutUnprepareHeader(MidiOutHandle, MidiHeader*) { return MidiOk; }
uint32_t platMidiOutLongMsg(MidiOutHandle, MidiHeader* header) {
    gBytesSent += header->bufferLength;
    if (gSynth) synthSendLong(gSynth, header->data, header->bufferLength);
    return MidiOk;
}
uint32_t platMidiOutReset(MidiOutHandle) {
    if (gSynth) synthSilenceAll(gSynth);
    return MidiOk;
}
uint32_t platMidiOutClose(MidiOutHandle) { return MidiOk; }
uint32_t platTimeSetEvent(uint32_t delayMs, uint32_t, TimerCallback, uintptr_t, uint32_t) {
    gPeriodMs = delayMs;
    return gNextTimer++;
}
uint32_t platTimeKillEvent(uint32_t) { return 0; }
void platTimeIdleCallbacks(uint32_t, uint32_t) {}

namespace {

// Plays the built-in song once, from play to the callback that starts it
// over, timing every callback; with a synth, renders each period's audio
// between callbacks.
// Wall time per callback, pass by pass. On a busy machine a single time may
// also hold a spell in which another process had the processor; such a spell
// seldom hits the same callback in every pass, so the worst work is taken as
// the worst over the callbacks of each callback's best pass.
struct Timings {
    std::vector<double> wallUs;                 // every callback of every pass
    std::vector<std::vector<double>> passUs;  // by pass, then by callback
};

void playSongOnce(benchmark::State& state, Timings* timings) {
    const uint8_t* song;
    uint32_t size;
    if (!platFindResource(ResourceRcdata, 400, &song, &size)) {
        state.SkipWithError("no song built in");
        return;
    }
    static MidiSequencer seq;
    static bool made = false;
    if (!made) {
        seqInit(&seq);
        made = true;
    }
    seqLoad(&seq, song, size);
    seqPlay(&seq, 1);
    std::vector<int16_t> audio(44100 / 100 * 2 * 4);
    timings->passUs.emplace_back();
    double total = 0;
    for (;;) {
        int looped = seqAllTracksEnded(&seq);
        Clock::time_point start = Clock::now();
        seqOnTimer(0, 0, (uintptr_t)&seq, 0, 0);
        double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        timings->wallUs.push_back(us);
        timings->passUs.back().push_back(us);
        total += us;
        if (looped) break;
        if (gSynth) {
            int frames = (int)(44100u * gPeriodMs / 1000u);
            audio.resize((size_t)frames * 2);
            fluid_synth_write_s16(gSynth, frames, audio.data(), 0, 2, audio.data(), 1, 2);
        }
    }
    seqStop(&seq);
    state.SetIterationTime(total / 1e6);
}

void report(benchmark::State& state, Timings& timings) {
    std::vector<double>& wall = timings.wallUs;
    std::sort(wall.begin(), wall.end());
    state.counters["callbacks"] = (double)wall.size();
    state.counters["median_us"] = wall[wall.size() / 2];
    state.counters["p99_us"] = wall[wall.size() * 99 / 100];
    state.counters["p999_us"] = wall[wall.size() * 999 / 1000];
    state.counters["worst_wall_us"] = wall.back();
    double worst = 0;
    for (size_t i = 0; i < timings.passUs[0].size(); ++i) {
        double best = timings.passUs[0][i];
        for (const std::vector<double>& pass : timings.passUs)
            if (i < pass.size()) best = std::min(best, pass[i]);
        worst = std::max(worst, best);
    }
    state.counters["worst_us"] = worst;
}

void BM_CallbackSequencerOnly(benchmark::State& state) {
    gSynth = nullptr;
    Timings timings;
    for (auto _ : state) playSongOnce(state, &timings);
    report(state, timings);
    benchmark::DoNotOptimize(gBytesSent);
}
BENCHMARK(BM_CallbackSequencerOnly)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CallbackWithFluidSynth(benchmark::State& state) {
    fluid_settings_t* settings = new_fluid_settings();
    gSynth = newBareSynth(settings, 44100);
    if (!gSynth || !loadGmSoundFont(gSynth)) {
        state.SkipWithError("no sound font");
        return;
    }
    Timings timings;
    for (auto _ : state) playSongOnce(state, &timings);
    report(state, timings);
    delete_fluid_synth(gSynth);
    delete_fluid_settings(settings);
    gSynth = nullptr;
}
BENCHMARK(BM_CallbackWithFluidSynth)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
