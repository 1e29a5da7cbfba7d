// Feeds arbitrary bytes to the song loader and, when it accepts them, plays
// the song on the recording output and the manual timer for a few thousand
// ticks, loops and tempo changes included, then stops it.
#include "music/midi_sequencer.h"
#include "platform/scripted/scripted_music.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr uint32_t kTicks = 5000;
constexpr int kMostCallbacks = 400;

MidiSequencer* sequencer() {
    static MidiSequencer* seq = seqCreate();
    return seq;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scripted::resetMusicPlatform();
    MidiSequencer* seq = sequencer();
    if (seqLoad(seq, data, (uint32_t)size) && seqPlay(seq, 1)) {
        uint32_t ticks = 0;
        for (int i = 0; i < kMostCallbacks && ticks < kTicks; ++i) {
            uint32_t before = seq->songTick;
            if (!scripted::manualTimerStep()) break;
            ticks += seq->songTick >= before ? seq->songTick - before : seq->songTick;
        }
        seqStop(seq);
    }
    seqUnload(seq);
    return 0;
}
