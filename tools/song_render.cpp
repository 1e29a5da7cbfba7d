// Renders the song through FluidSynth offline, exactly as the sequencer
// plays it on virtual time, into a 44.1 kHz 16-bit stereo WAV file.
// Usage: snowlark_song_render OUT.wav [--song FILE.mid] [--seconds N] [--soundfont FILE.sf2]
// Without --song it plays the song built into the program; without
// --seconds it renders one pass of the song and two seconds after it.
#include "music/midi_sequencer.h"
#include "platform/common/fluid_gm_synth.h"
#include "platform/common/read_file.h"
#include "platform/resources.h"
#include "platform/scripted/scripted_music.h"

#include <fluidsynth.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr int64_t kTailMs = 2000;
constexpr int64_t kLongestMs = 30 * 60 * 1000;

int64_t tickOf(uintptr_t user) { return ((const MidiSequencer*)user)->songTick; }

// Plays every message the sequencer sends on the synth at once: the
// rendering loop has brought the audio up to the callback's time before.
void playOnSynth(const scripted::MidiCall& call, void* context) {
    fluid_synth_t* synth = (fluid_synth_t*)context;
    const std::vector<uint8_t>& b = call.bytes;
    if (call.kind == scripted::MidiCallShort)
        synthSendShort(synth, (uint32_t)b[0] | (b.size() > 1 ? (uint32_t)b[1] << 8 : 0) |
                                  (b.size() > 2 ? (uint32_t)b[2] << 16 : 0));
    else if (call.kind == scripted::MidiCallLong)
        synthSendLong(synth, b.data(), b.size());
    else if (call.kind == scripted::MidiCallReset)
        synthSilenceAll(synth);
}

void put16(FILE* f, uint16_t v) { fwrite(&v, 2, 1, f); }
void put32(FILE* f, uint32_t v) { fwrite(&v, 4, 1, f); }

void writeWavHeader(FILE* f, uint32_t dataBytes) {
    fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataBytes);
    fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 2);
    put32(f, kSampleRate);
    put32(f, kSampleRate * 4);
    put16(f, 4);
    put16(f, 16);
    fwrite("data", 1, 4, f);
    put32(f, dataBytes);
}

int usage(const char* program) {
    fprintf(stderr, "usage: %s OUT.wav [--song FILE.mid] [--seconds N] [--soundfont FILE.sf2]\n", program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(argv[0]);
    const char* out = argv[1];
    const char* songPath = nullptr;
    const char* fontPath = nullptr;
    int64_t lengthMs = -1;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) return usage(argv[0]);
        if (!strcmp(argv[i], "--song"))
            songPath = argv[i + 1];
        else if (!strcmp(argv[i], "--soundfont"))
            fontPath = argv[i + 1];
        else if (!strcmp(argv[i], "--seconds"))
            lengthMs = (int64_t)(atof(argv[i + 1]) * 1000);
        else
            return usage(argv[0]);
    }

    std::vector<uint8_t> file;
    const uint8_t* song = nullptr;
    uint32_t size = 0;
    if (songPath) {
        if (!readWholeFile(songPath, &file)) {
            fprintf(stderr, "%s: cannot read %s\n", argv[0], songPath);
            return 2;
        }
        song = file.data();
        size = (uint32_t)file.size();
    } else if (!platFindResource(ResourceRcdata, 400, &song, &size)) {
        fprintf(stderr, "%s: no song built in\n", argv[0]);
        return 1;
    }

    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = newBareSynth(settings, kSampleRate);
    if (!synth || !(fontPath ? fluid_synth_sfload(synth, fontPath, 1) != FLUID_FAILED : loadGmSoundFont(synth))) {
        fprintf(stderr, "%s: no sound font\n", argv[0]);
        return 1;
    }
    FILE* wav = fopen(out, "wb");
    if (!wav) {
        fprintf(stderr, "%s: cannot write %s\n", argv[0], out);
        return 1;
    }
    writeWavHeader(wav, 0);

    scripted::resetMusicPlatform();
    scripted::setMidiTickReader(tickOf);
    scripted::setMidiForward(playOnSynth, synth);
    MidiSequencer* seq = seqCreate();
    if (!seq || !seqLoad(seq, song, size) || !seqPlay(seq, 1)) {
        fprintf(stderr, "%s: the song was refused\n", argv[0]);
        return 1;
    }

    // Millisecond by millisecond: the callbacks due now, then the audio up to
    // the next millisecond.
    std::vector<int16_t> samples;
    uint64_t written = 0;
    int64_t songEndMs = -1;
    for (int64_t ms = 0; ms < kLongestMs; ++ms) {
        if (lengthMs >= 0 ? ms >= lengthMs : (songEndMs >= 0 && ms >= songEndMs + kTailMs)) break;
        scripted::manualTimerRunUntil(ms + 1);
        if (songEndMs < 0 && seqAllTracksEnded(seq)) songEndMs = ms;
        uint64_t target = (uint64_t)(ms + 1) * kSampleRate / 1000;
        int frames = (int)(target - written);
        samples.resize((size_t)frames * 2);
        fluid_synth_write_s16(synth, frames, samples.data(), 0, 2, samples.data(), 1, 2);
        fwrite(samples.data(), sizeof(int16_t), samples.size(), wav);
        written = target;
    }
    scripted::setMidiForward(nullptr, nullptr);
    seqDestroy(seq);
    fseek(wav, 0, SEEK_SET);
    writeWavHeader(wav, (uint32_t)(written * 4));
    fclose(wav);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    printf("%s: %.2f s\n", out, (double)written / kSampleRate);
    return 0;
}
