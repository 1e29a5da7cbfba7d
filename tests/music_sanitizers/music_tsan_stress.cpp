// Thousands of play / stop / load / destroy cycles on the window thread
// against the live timer thread, built under ThreadSanitizer. Besides the
// sanitizer's own reports it checks that nothing goes out to a device after
// it was closed, and that no callback comes for a sequencer once it was
// destroyed.
#include "music/midi_sequencer.h"
#include "platform/periodic_timer.h"
#include "platform/scripted/scripted_music.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kCycles = 3000;
constexpr int kRetired = 8;  // destroyed sequencers watched before their memory is used again

void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((uint8_t)(v >> shift));
}

// Division 1920: a delta time counts internal ticks. Tempo changes every few
// ticks re-create the timer from inside callbacks, and the song is short so
// that it loops every few callbacks.
Bytes busySong(int tracks, int length) {
    Bytes image = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, (uint8_t)tracks, 0x07, 0x80};
    for (int t = 0; t < tracks; ++t) {
        Bytes data;
        for (int tick = 0; tick < length; tick += 3) {
            uint32_t micros = (tick / 3) % 2 ? 250000 : 1000000;
            data.insert(data.end(), {0x00, 0xFF, 0x51, 0x03, (uint8_t)(micros >> 16), (uint8_t)(micros >> 8),
                                     (uint8_t)micros});
            data.insert(data.end(), {0x01, (uint8_t)(0x90 | t), (uint8_t)(60 + tick % 12), 0x40});
            // A chord of many notes keeps each callback busy for a while.
            for (int n = 0; n < 24; ++n) data.insert(data.end(), {0x00, (uint8_t)(0x80 | t), (uint8_t)(40 + n), 0x00});
            data.insert(data.end(), {0x02, (uint8_t)(0xB0 | t), 0x07, (uint8_t)(tick % 128)});
        }
        data.insert(data.end(), {0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, 0x00, 0xFF, 0x2F, 0x00});
        image.insert(image.end(), {'M', 'T', 'r', 'k'});
        put32(image, (uint32_t)data.size());
        image.insert(image.end(), data.begin(), data.end());
    }
    return image;
}

int failures = 0;

void fail(const char* what, int cycle) {
    fprintf(stderr, "music_tsan_stress: %s (cycle %d)\n", what, cycle);
    failures += 1;
}

// A destroyed sequencer is left armed: were a callback still to come, it
// would find a song-less sequencer that is not stopped, loop, and set bpm and
// a timer again.
void arm(MidiSequencer* seq) {
    seq->bpm = 0;
    seq->stopped = 0;
    seq->busy = 0;
}
int fired(const MidiSequencer* seq) { return seq->bpm != 0 || seq->timerId != 0; }

// Nothing may go out between a close and the next open.
void checkRecord(int cycle) {
    int open = 0;
    for (const scripted::MidiCall& call : scripted::midiRecord.calls) {
        if (call.kind == scripted::MidiCallOpen) open = 1;
        else if (call.kind == scripted::MidiCallClose) open = 0;
        else if (!open) fail("a message went out after the device was closed", cycle);
    }
    if (scripted::midiRecord.rejectedCalls) fail("a call reached a closed device", cycle);
}

// The timer's kill guarantees, on their own: a kill from another thread
// returns only after the running callback has finished, and a timer that
// kills itself from inside its callback calls back no more.
struct SlowCallback {
    std::atomic<int> entered{0};
    std::atomic<int> finished{0};
};

void slowCallback(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t) {
    SlowCallback* state = (SlowCallback*)user;
    state->entered.store(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    state->finished.store(1);
}

void selfKillingCallback(uint32_t timerId, uint32_t, uintptr_t user, uintptr_t, uintptr_t) {
    ((std::atomic<int>*)user)->fetch_add(1);
    platTimeKillEvent(timerId);
}

void checkTimerKills() {
    SlowCallback slow;
    uint32_t id = platTimeSetEvent(10, 1000, slowCallback, (uintptr_t)&slow, TimerPeriodic);
    while (!slow.entered.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    platTimeKillEvent(id);
    if (!slow.finished.load()) fail("the kill returned while its callback was running", -1);

    std::atomic<int> calls{0};
    platTimeSetEvent(10, 1000, selfKillingCallback, (uintptr_t)&calls, TimerPeriodic);
    while (calls.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (calls.load() != 1) fail("a timer that killed itself called back again", -1);
}

// Callbacks announced idle are held: none of them comes before the deadline
// of the first one after them, and then they all come, in order.
struct HeldProbe {
    std::chrono::steady_clock::time_point created;
    std::chrono::steady_clock::time_point at[12];
    std::atomic<int> calls{0};
};

void announcingCallback(uint32_t timerId, uint32_t, uintptr_t user, uintptr_t, uintptr_t) {
    HeldProbe* probe = (HeldProbe*)user;
    int n = probe->calls.load();
    if (n < 12) probe->at[n] = std::chrono::steady_clock::now();
    probe->calls.store(n + 1);
    // The first callback holds the next four; the sixth the next five.
    if (n == 0) platTimeIdleCallbacks(timerId, 4);
    if (n == 5) platTimeIdleCallbacks(timerId, 5);
}

void checkHeldCallbacks() {
    HeldProbe probe;
    probe.created = std::chrono::steady_clock::now();
    uint32_t id = platTimeSetEvent(10, 1000, announcingCallback, (uintptr_t)&probe, TimerPeriodic);
    while (probe.calls.load() < 12) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    platTimeKillEvent(id);
    // Callback n (0-based) is due 10 (n + 1) ms after the creation; held
    // ones come no earlier than the first callback after them.
    const int firstAfterHeld[12] = {0, 5, 5, 5, 5, 5, 11, 11, 11, 11, 11, 11};
    for (int n = 0; n < 12; ++n) {
        auto earliest = probe.created + std::chrono::milliseconds(10 * (firstAfterHeld[n] + 1));
        if (probe.at[n] < earliest) fail("a held callback came before the one after it was due", n);
    }
}

}  // namespace

int main() {
    checkTimerKills();
    checkHeldCallbacks();
    alignas(MidiSequencer) static unsigned char storage[kRetired][sizeof(MidiSequencer)];
    std::mt19937 random(12345);
    Bytes songs[2] = {busySong(3, 40), busySong(1, 7)};
    scripted::resetMidiOutput();

    int slot = 0;
    MidiSequencer* seq = new (storage[slot]) MidiSequencer;
    seqInit(seq);
    long ticksPlayed = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        switch (random() % 6) {
        case 0:
        case 1:
            seqPlay(seq, (int32_t)(random() % 4 != 0));
            break;
        case 2:
            seqStop(seq);
            ticksPlayed += seq->songTick;  // no callback runs once stop returned
            break;
        case 3: {
            const Bytes& song = songs[random() % 2];
            seqLoad(seq, song.data(), (uint32_t)song.size());
            break;
        }
        case 4:
        case 5: {
            seqFinish(seq);
            arm(seq);
            slot = (slot + 1) % kRetired;
            MidiSequencer* next = (MidiSequencer*)storage[slot];
            if (cycle >= kRetired && fired(next)) fail("a callback came after destruction", cycle);
            seq = new (next) MidiSequencer;
            seqInit(seq);
            const Bytes& song = songs[random() % 2];
            seqLoad(seq, song.data(), (uint32_t)song.size());
            break;
        }
        }
        // Mostly quick successions, now and then long enough for callbacks.
        int pause = random() % 10 < 7 ? (int)(random() % 3000) : 10000 + (int)(random() % 15000);
        std::this_thread::sleep_for(std::chrono::microseconds(pause));
        if (cycle % 100 == 99) {
            seqStop(seq);
            ticksPlayed += seq->songTick;
            checkRecord(cycle);
            scripted::resetMidiOutput();
        }
    }
    seqFinish(seq);
    arm(seq);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int i = 0; i < kRetired; ++i)
        if (fired((MidiSequencer*)storage[i])) fail("a callback came after destruction", kCycles);
    checkRecord(kCycles);
    printf("music_tsan_stress: %d cycles, %ld ticks played, %d failures\n", kCycles, ticksPlayed, failures);
    if (ticksPlayed == 0) fail("no callback ever came", kCycles);
    return failures ? 1 : 0;
}
