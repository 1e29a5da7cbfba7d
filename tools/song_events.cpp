// Plays a Standard MIDI File through the program's own sequencer on the
// scripted platform (recording MIDI output, timer on virtual time) for one
// pass, up to the callback that starts the song over, and prints what the
// sequencer sent, so that another reader of the file can be compared with it:
//   start <BYTES>        a message sent by play before the first callback
//   <file tick> <BYTES>  a message of the song, at its time in file ticks;
//                        N/1920 where its internal tick is no whole file tick
//   loop <ms>            virtual time at which the song started over
// Bytes are upper-case hex, two digits each, separated by spaces.
// Usage: snowlark_song_events SONG.mid
// Exit status: 0 played through to the loop, 1 refused or never looped,
// 2 usage or file error.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "music/midi_sequencer.h"
#include "platform/common/read_file.h"
#include "platform/scripted/scripted_music.h"
#include "platform/scripted/scripted_platform.h"

namespace {

constexpr int64_t kGiveUpMs = 30 * 60 * 1000;

int64_t songTickOf(uintptr_t user) { return ((const MidiSequencer*)user)->songTick; }

std::string hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char cell[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        snprintf(cell, sizeof cell, i ? " %02X" : "%02X", bytes[i]);
        out += cell;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s SONG.mid\n", argv[0]);
        return 2;
    }
    std::vector<uint8_t> file;
    if (!readWholeFile(argv[1], &file) || file.empty()) {
        fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }
    scripted::reset();
    scripted::resetMusicPlatform();
    scripted::setMidiTickReader(songTickOf);
    MidiSequencer* seq = seqCreate();
    if (!seq || !seqLoad(seq, file.data(), (uint32_t)file.size()) || !seqPlay(seq, 1)) {
        fprintf(stderr, "%s: the sequencer refused %s\n", argv[0], argv[1]);
        seqDestroy(seq);
        return 1;
    }
    const int64_t division = seq->fileHeader.division;

    // The callback that finds every track ended rewinds, which sets the song
    // tick back to 0; the messages recorded before it are one whole pass.
    int64_t loopMs = -1;
    uint32_t lastTick = 0;
    while (scripted::manualNowMs() < kGiveUpMs && scripted::manualTimerStep()) {
        if (seq->songTick < lastTick) {
            loopMs = scripted::manualNowMs();
            break;
        }
        lastTick = seq->songTick;
    }
    const std::vector<scripted::MidiCall> sent = scripted::sentMessages();
    seqDestroy(seq);
    for (const scripted::MidiCall& call : sent) {
        if (call.tick < 0)
            printf("start %s\n", hex(call.bytes).c_str());
        else if (call.tick * division % kInternalTicksPerQuarter)
            printf("%lld/%d %s\n", (long long)(call.tick * division), kInternalTicksPerQuarter, hex(call.bytes).c_str());
        else
            printf("%lld %s\n", (long long)(call.tick * division / kInternalTicksPerQuarter), hex(call.bytes).c_str());
    }
    if (loopMs < 0) {
        fprintf(stderr, "%s: the song did not start over within %lld ms\n", argv[0], (long long)kGiveUpMs);
        return 1;
    }
    printf("loop %lld\n", (long long)loopMs);
    return 0;
}
