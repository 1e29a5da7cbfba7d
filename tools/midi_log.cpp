// Prints what the sequencer sends for a Standard MIDI File, one message a
// line as "<ms> <tick> <bytes>", playing the song once on virtual time.
// Exit code 0 when the file played, 3 when the loader refused it, 2 on bad
// arguments.
#include "music/midi_sequencer.h"
#include "platform/common/read_file.h"
#include "platform/scripted/scripted_music.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int64_t kMostCallbacks = 2000000;  // a song of huge delta times is cut off here

int64_t tickOf(uintptr_t user) { return ((const MidiSequencer*)user)->songTick; }

void printCall(const scripted::MidiCall& call, void*) {
    if (call.kind != scripted::MidiCallShort && call.kind != scripted::MidiCallLong) return;
    puts(scripted::midiLogLine(call).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE.mid\n", argv[0]);
        return 2;
    }
    std::vector<uint8_t> image;
    if (!readWholeFile(argv[1], &image)) {
        fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }
    scripted::resetMusicPlatform();
    scripted::setMidiTickReader(tickOf);
    scripted::setMidiForward(printCall, nullptr);
    MidiSequencer* seq = seqCreate();
    if (!seq || !seqLoad(seq, image.data(), (uint32_t)image.size()) || !seqPlay(seq, 1)) {
        printf("refused\n");
        if (seq) seqDestroy(seq);
        return 3;
    }
    // Once every track has ended the next callback would start the song again.
    int64_t callbacks = 0;
    while (!seqAllTracksEnded(seq) && callbacks < kMostCallbacks && scripted::manualTimerStep()) callbacks += 1;
    scripted::setMidiForward(nullptr, nullptr);
    seqDestroy(seq);
    if (callbacks == kMostCallbacks) fprintf(stderr, "%s: cut off after %lld callbacks\n", argv[0], (long long)callbacks);
    return 0;
}
