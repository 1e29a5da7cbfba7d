// The music on the real desktop platform: the FluidSynth output and the
// timer thread of ours.
//   snowlark_desktop_music_check play RAW SECONDS
//       plays the built-in song for SECONDS through FluidSynth's file driver
//       (paced in real time) into RAW, 16-bit stereo 44.1 kHz, and checks that
//       GM System On reached the synth as a system exclusive it acted on.
//   snowlark_desktop_music_check device SECONDS
//       plays the built-in song for SECONDS on the sound device.
//   snowlark_desktop_music_check open
//       opens and closes the sound device; prints whether one opened.
//   snowlark_desktop_music_check lateness SECONDS
//       runs a 10 ms periodic timer and prints how late its callbacks came
//       against their absolute deadlines: median, 99th percentile, maximum.
#include "music/midi_sequencer.h"
#include "platform/desktop/desktop_midi.h"
#include "platform/midi_out.h"
#include "platform/periodic_timer.h"
#include "platform/resources.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int playSong(const char* rawPath, double seconds) {
    desktopMidiUseFileOutput(rawPath);
    const char* device = rawPath ? "file output" : "sound device";
    const uint8_t* song;
    uint32_t size;
    if (!platFindResource(ResourceRcdata, 400, &song, &size)) return fprintf(stderr, "no song built in\n"), 1;
    MidiSequencer* seq = seqCreate();
    if (!seq || !seqLoad(seq, song, size)) return fprintf(stderr, "the song was refused\n"), 1;
    seqPlay(seq, 1);
    if (!seq->midiOut) return fprintf(stderr, "the %s did not open\n", device), 1;
    int handled = desktopMidiLastSysexHandled();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    seqDestroy(seq);
    printf("GM System On handled by the synth: %s\n", handled ? "yes" : "no");
    return handled ? 0 : 1;
}

int openDevice() {
    MidiOutHandle handle = 0;
    Clock::time_point start = Clock::now();
    uint32_t result = platMidiOutOpen(&handle);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (result == MidiOk) platMidiOutClose(handle);
    printf("sound device: %s (%.1f ms)\n", result == MidiOk ? "opened" : "none", ms);
    return 0;
}

struct LatenessLog {
    Clock::time_point start;
    std::vector<double> lateMs;
    std::atomic<int> count{0};
};

void recordLateness(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t) {
    LatenessLog* log = (LatenessLog*)user;
    int n = log->count.load();
    if (n >= (int)log->lateMs.size()) return;
    Clock::time_point due = log->start + std::chrono::milliseconds(10 * (n + 1));
    log->lateMs[(size_t)n] = std::chrono::duration<double, std::milli>(Clock::now() - due).count();
    log->count.store(n + 1);
}

int measureLateness(double seconds) {
    LatenessLog log;
    log.lateMs.resize((size_t)(seconds * 100));
    log.start = Clock::now();
    uint32_t id = platTimeSetEvent(10, 1000, recordLateness, (uintptr_t)&log, TimerPeriodic);
    if (!id) return fprintf(stderr, "no timer\n"), 1;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds + 0.05));
    platTimeKillEvent(id);
    std::vector<double> late(log.lateMs.begin(), log.lateMs.begin() + log.count.load());
    if (late.empty()) return fprintf(stderr, "no callback came\n"), 1;
    std::sort(late.begin(), late.end());
    auto at = [&](double q) { return late[std::min(late.size() - 1, (size_t)(q * (double)late.size()))]; };
    printf("timer lateness over %.0f s, %zu callbacks: median %.3f ms, p99 %.3f ms, max %.3f ms\n", seconds,
           late.size(), at(0.5), at(0.99), late.back());
    return 0;
}

int usage(const char* program) {
    fprintf(stderr, "usage: %s play RAW SECONDS | device SECONDS | open | lateness SECONDS\n", program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && !strcmp(argv[1], "play")) return playSong(argv[2], atof(argv[3]));
    if (argc == 3 && !strcmp(argv[1], "device")) return playSong(nullptr, atof(argv[2]));
    if (argc == 2 && !strcmp(argv[1], "open")) return openDevice();
    if (argc == 3 && !strcmp(argv[1], "lateness")) return measureLateness(atof(argv[2]));
    return usage(argv[0]);
}
