// snowlark-record: runs the saver's own scene set-up, frames and teardown, with
// its sequencer, on virtual time, and writes what a viewer would see and hear:
// frame pictures, the sound track, a video and a log of the MIDI messages.
//
//   snowlark-record [--seed N] [--frames N] [--settings C,B,M] [--every K]
//                   [--out DIR] [--audio FILE.wav] [--video FILE.mp4]
//                   [--song FILE.mid] [--midi-log FILE]
//
// Exit code 0 when everything was written, 2 for bad arguments (nothing is
// written then), 1 for any other failure.
#include "music/midi_sequencer.h"
#include "music/scene_music.h"
#include "platform/common/read_file.h"
#include "platform/desktop/fluid_gm_synth.h"
#include "platform/gdi.h"
#include "platform/record/record_outputs.h"
#include "platform/record/record_platform.h"
#include "platform/windowing.h"
#include "render/screen_geometry.h"
#include "scene/scene.h"

#include <fluidsynth.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kProgram = "snowlark-record";
constexpr int kSampleRate = 44100;
constexpr int kFrameWidth = kScreenWidth;
constexpr int kFrameHeight = kScreenHeight;
constexpr WindowHandle kWindow = 1;
constexpr uint64_t kMostFrames = 100000000;  // over two months of saver time
constexpr int64_t kFramePeriodMs = 50;
// A WAV file counts its bytes in 32 bits: 8820 bytes of sound a frame.
constexpr uint64_t kMostSoundFrames = (0xFFFFFFFFull - 36) / (kFramePeriodMs * kSampleRate / 1000 * 4);

struct Options {
    uint32_t seed;
    uint64_t frames = 200;
    uint8_t settings[6] = {1, 0, 2, 0, 1, 0};  // the store's defaults: 1, 2, 1
    uint64_t every = 1;
    const char* outDir = nullptr;
    const char* audioPath = nullptr;
    const char* videoPath = nullptr;
    const char* songPath = nullptr;
    const char* midiLogPath = nullptr;
};

int usage(const std::string& problem) {
    fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
    fprintf(stderr,
            "usage: %s [--seed N] [--frames N] [--settings C,B,M] [--every K] [--out DIR]\n"
            "       [--audio FILE.wav] [--video FILE.mp4] [--song FILE.mid] [--midi-log FILE]\n",
            kProgram);
    return 2;
}

// A whole decimal number from low to high, nothing else in the text.
int parseNumber(const char* text, int64_t low, int64_t high, int64_t* value) {
    const char* p = text;
    int negative = 0;
    if (*p == '-') {
        negative = 1;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > high && !negative) return 0;
        if (v > 1 - low && negative) return 0;
    }
    if (*p) return 0;
    if (negative) v = -v;
    if (v < low || v > high) return 0;
    *value = v;
    return 1;
}

// "C,B,M": three signed 16-bit numbers, stored as the 6-byte value holds them.
int parseSettings(const char* text, uint8_t out[6]) {
    std::string rest = text;
    for (int i = 0; i < 3; ++i) {
        size_t comma = rest.find(',');
        if ((comma == std::string::npos) != (i == 2)) return 0;
        std::string field = rest.substr(0, comma);
        int64_t v;
        if (!parseNumber(field.c_str(), -32768, 32767, &v)) return 0;
        out[2 * i] = (uint8_t)((uint16_t)v & 0xFF);
        out[2 * i + 1] = (uint8_t)((uint16_t)v >> 8);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    return 1;
}

int isOption(const char* name) {
    static const char* const kOptions[] = {"--seed",  "--frames", "--settings", "--every",   "--out",
                                           "--audio", "--video",  "--song",     "--midi-log"};
    for (const char* option : kOptions)
        if (!strcmp(name, option)) return 1;
    return 0;
}

int parseOptions(int argc, char** argv, Options* o, int* seedGiven) {
    *seedGiven = 0;
    for (int i = 1; i < argc; i += 2) {
        const char* name = argv[i];
        if (!isOption(name)) return usage(std::string("unknown argument ") + name);
        if (i + 1 >= argc) return usage(std::string("missing value after ") + name);
        const char* value = argv[i + 1];
        int64_t n;
        if (!strcmp(name, "--seed")) {
            if (!parseNumber(value, 0, 4294967295LL, &n)) return usage("--seed takes a number from 0 to 4294967295");
            o->seed = (uint32_t)n;
            *seedGiven = 1;
        } else if (!strcmp(name, "--frames")) {
            if (!parseNumber(value, 1, (int64_t)kMostFrames, &n)) return usage("--frames takes a number from 1 to 100000000");
            o->frames = (uint64_t)n;
        } else if (!strcmp(name, "--every")) {
            if (!parseNumber(value, 1, 2147483647LL, &n)) return usage("--every takes a number from 1 upwards");
            o->every = (uint64_t)n;
        } else if (!strcmp(name, "--settings")) {
            if (!parseSettings(value, o->settings))
                return usage("--settings takes three numbers C,B,M from -32768 to 32767, e.g. 1,2,1");
        } else {  // a file or folder name
            if (!*value) return usage(std::string(name) + " takes a file name");
            const char** slot = !strcmp(name, "--out")     ? &o->outDir
                                : !strcmp(name, "--audio") ? &o->audioPath
                                : !strcmp(name, "--video") ? &o->videoPath
                                : !strcmp(name, "--song")  ? &o->songPath
                                                           : &o->midiLogPath;
            *slot = value;
        }
    }
    return 0;
}

// The folder for the frames: an existing one, or one made with its parents.
int makeFolders(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) return 0;
    return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

int64_t tickOf(uintptr_t user) { return ((const MidiSequencer*)user)->songTick; }

double secondsNow() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

// The sound track, rendered in step with virtual time and written as it goes.
struct SoundTrack {
    fluid_synth_t* synth = nullptr;
    record::WavFile wav = {nullptr};
    uint64_t rendered = 0;  // sample frames so far
    int ok = 1;
};

uint64_t sampleAt(int64_t ms) { return (uint64_t)ms * kSampleRate / 1000; }

void renderTo(SoundTrack* sound, uint64_t target) {
    static int16_t samples[2 * 1024];
    if (!sound->synth) return;
    while (sound->rendered < target) {
        int n = (int)(target - sound->rendered < 1024 ? target - sound->rendered : 1024);
        fluid_synth_write_s16(sound->synth, n, samples, 0, 2, samples, 1, 2);
        if (!record::wavWrite(&sound->wav, samples, (uint32_t)n)) sound->ok = 0;
        sound->rendered += (uint64_t)n;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int seedGiven;
    if (int bad = parseOptions(argc, argv, &options, &seedGiven)) return bad;
    if (!seedGiven) options.seed = (uint32_t)time(nullptr);

    std::vector<uint8_t> song;
    if (options.songPath && !readWholeFile(options.songPath, &song))
        return usage(std::string("cannot read the song ") + options.songPath);
    if (options.outDir) {
        struct stat st;
        if (stat(options.outDir, &st) == 0 && !S_ISDIR(st.st_mode))
            return usage(std::string(options.outDir) + " is not a folder");
    }
    if ((options.audioPath || options.videoPath) && options.frames > kMostSoundFrames)
        return usage("--audio and --video hold at most " + std::to_string(kMostSoundFrames) + " frames");
    if (options.videoPath && !record::ffmpegFound()) {
        fprintf(stderr, "%s: --video needs ffmpeg, which is not installed (Debian: apt-get install ffmpeg)\n", kProgram);
        return 1;
    }

    const int wantSound = options.audioPath || options.videoPath;
    fluid_settings_t* fluidSettings = nullptr;
    SoundTrack sound;
    if (wantSound) {
        fluidSettings = new_fluid_settings();
        sound.synth = fluidSettings ? newBareSynth(fluidSettings, kSampleRate) : nullptr;
        if (!sound.synth || !loadGmSoundFont(sound.synth)) {
            fprintf(stderr, "%s: no General MIDI sound font could be loaded (Debian: apt-get install timgm6mb-soundfont)\n",
                    kProgram);
            return 1;
        }
    }

    // The files, all opened before the run so that a failure costs no time.
    signal(SIGPIPE, SIG_IGN);  // a failing ffmpeg shows as a failed write
    std::string videoOnly, videoSound;
    if (options.videoPath) {
        videoOnly = std::string(options.videoPath) + ".pictures.mp4";
        videoSound = options.audioPath ? std::string(options.audioPath) : std::string(options.videoPath) + ".sound.wav";
    }
    auto removeTemporaries = [&]() {
        if (!videoOnly.empty()) unlink(videoOnly.c_str());
        if (options.videoPath && !options.audioPath) unlink(videoSound.c_str());
    };
    if (options.outDir && !makeFolders(options.outDir)) {
        fprintf(stderr, "%s: cannot make the folder %s\n", kProgram, options.outDir);
        return 1;
    }
    FILE* midiLog = nullptr;
    if (options.midiLogPath && !(midiLog = fopen(options.midiLogPath, "we"))) {
        fprintf(stderr, "%s: cannot write %s\n", kProgram, options.midiLogPath);
        return 1;
    }
    const uint64_t totalSamples = options.frames * sampleAt(kFramePeriodMs);
    if (wantSound && !record::wavOpen(&sound.wav, videoSound.empty() ? options.audioPath : videoSound.c_str(),
                                      (uint32_t)totalSamples)) {
        fprintf(stderr, "%s: cannot write %s\n", kProgram, videoSound.empty() ? options.audioPath : videoSound.c_str());
        return 1;
    }
    record::VideoEncoder video = {-1, -1, 0, 0};
    if (options.videoPath && !record::videoOpen(&video, videoOnly.c_str(), kFrameWidth, kFrameHeight, 20)) {
        fprintf(stderr, "%s: cannot start ffmpeg\n", kProgram);
        record::wavClose(&sound.wav);
        removeTemporaries();
        return 1;
    }

    // The saver's own set-up, on a clock that starts at the seed.
    record::setStartSeconds(options.seed);
    record::setNowMs(0);
    record::setSettingsValue(options.settings);
    if (options.songPath) record::setSongResource(song.data(), (uint32_t)song.size());
    record::setMidiSinks(sound.synth, midiLog, tickOf);
    static Scene scene;  // the wind field alone is half a megabyte
    const uint8_t* s = options.settings;
    const SaverSettings settings = {(int16_t)(s[0] | s[1] << 8), (int16_t)(s[2] | s[3] << 8),
                                    (int16_t)(s[4] | s[5] << 8)};
    const int setUp = setupScene(scene, settings, kWindow, platGetWindowDc(kWindow));
    const int64_t periodMs = record::frameTimerPeriodMs();
    if (!setUp || periodMs != kFramePeriodMs) {
        fprintf(stderr, "%s: the scene could not be set up\n", kProgram);
        if (midiLog) fclose(midiLog);
        record::wavClose(&sound.wav);
        if (options.videoPath) record::videoClose(&video);
        removeTemporaries();
        return 1;
    }

    // The saver stays silent with a song it cannot read; say so, since a file was given.
    if (options.songPath && scene.sequencer && scene.sequencer->fileHeader.trackCount == 0)
        fprintf(stderr, "%s: %s is not a Standard MIDI File the sequencer can play; no music\n", kProgram,
                options.songPath);

    int ok = 1;
    char framePath[4096];
    const double started = secondsNow();
    for (uint64_t i = 0; i < options.frames && ok; ++i) {
        const int64_t frameStart = (int64_t)i * periodMs;
        const int64_t frameEnd = frameStart + periodMs;
        record::setNowMs(frameStart);
        const int64_t index = scene.frameCounter;
        drawFrame(scene);
        const uint16_t* bits;
        int width, height;
        if (!record::presentedFrame(&bits, &width, &height) || width != kFrameWidth || height != kFrameHeight) {
            fprintf(stderr, "%s: frame %lld was not presented\n", kProgram, (long long)index);
            ok = 0;
            break;
        }
        if (options.outDir && (uint64_t)index % options.every == 0) {
            snprintf(framePath, sizeof framePath, "%s/frame_%05lld.bmp", options.outDir, (long long)index);
            if (!record::writeFrameBmp(framePath, bits, width, height)) {
                fprintf(stderr, "%s: cannot write %s\n", kProgram, framePath);
                ok = 0;
            }
        }
        if (options.videoPath && !record::videoWriteFrame(&video, bits)) {
            fprintf(stderr, "%s: ffmpeg stopped taking frames\n", kProgram);
            ok = 0;
        }
        // The music of this frame's 50 ms: the sound up to each callback, then the callback.
        int64_t due;
        while (record::nextTimerDue(&due) && due < frameEnd) {
            renderTo(&sound, sampleAt(due));
            record::runNextTimer();
        }
        renderTo(&sound, sampleAt(frameEnd));
        record::setNowMs(frameEnd);
    }

    // The log ends with the last callback of the run: the stop at teardown is not part of it.
    record::setMidiSinks(sound.synth, nullptr, nullptr);
    if (midiLog && (ferror(midiLog) | fclose(midiLog))) {
        fprintf(stderr, "%s: cannot write %s\n", kProgram, options.midiLogPath);
        ok = 0;
    }
    teardownScene(scene);
    platKillTimer(kWindow, scene.frameTimer);
    record::setMidiSinks(nullptr, nullptr, nullptr);

    if (wantSound && !(record::wavClose(&sound.wav) && sound.ok)) {
        fprintf(stderr, "%s: cannot write the sound track\n", kProgram);
        ok = 0;
    }
    if (options.videoPath) {
        if (!record::videoClose(&video) || !ok) {
            if (ok) fprintf(stderr, "%s: ffmpeg could not encode the frames\n", kProgram);
            ok = 0;
        } else if (!record::videoAddSound(videoOnly.c_str(), videoSound.c_str(), options.videoPath)) {
            fprintf(stderr, "%s: ffmpeg could not add the sound to %s\n", kProgram, options.videoPath);
            ok = 0;
        }
        removeTemporaries();
    }
    const double elapsed = secondsNow() - started;  // the outputs finished included
    if (sound.synth) delete_fluid_synth(sound.synth);
    if (fluidSettings) delete_fluid_settings(fluidSettings);
    if (!ok) return 1;
    printf("%s: %llu frames (%.1f s of saver time) in %.2f s, %.1f frames/s, seed %u\n", kProgram,
           (unsigned long long)options.frames, (double)options.frames * (double)periodMs / 1000.0, elapsed,
           elapsed > 0 ? (double)options.frames / elapsed : 0.0, options.seed);
    return 0;
}
