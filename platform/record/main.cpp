// snowlark-record: runs the saver's own scene set-up, frames and teardown, with
// its sequencer, on virtual time, and writes what a viewer would see and hear:
// frame pictures, the sound track, a video and a log of the MIDI messages.
//
//   snowlark-record [--seed N] [--frames N] [--settings C,B,M] [--every K]
//                   [--out DIR] [--audio FILE.wav] [--video FILE.mp4]
//                   [--song FILE.mid] [--midi-log FILE]
//
// Exit code 0 when everything was written, 2 for bad arguments, 1 for any
// other failure. Whatever the exit, a run that did not succeed leaves nothing
// of its own behind and the files that were there before as they were; so
// does one stopped by SIGINT, SIGTERM or SIGHUP, which then dies by it.
#include "music/midi_sequencer.h"
#include "platform/common/die_by_signal.h"
#include "platform/common/environment_language.h"
#include "platform/common/fluid_gm_synth.h"
#include "platform/gdi.h"
#include "platform/record/record_made_files.h"
#include "platform/record/record_options.h"
#include "platform/record/record_outputs.h"
#include "platform/record/record_platform.h"
#include "platform/record/record_song.h"
#include "platform/record/record_stop.h"
#include "platform/windowing.h"
#include "render/screen_geometry.h"
#include "scene/scene.h"

#include <fluidsynth.h>

#include <csignal>
#include <cstdio>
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
constexpr int64_t kFramePeriodMs = 50;
// A WAV file counts its bytes in 32 bits: 8820 bytes of sound a frame.
constexpr uint64_t kMostSoundFrames = (0xFFFFFFFFull - 36) / (kFramePeriodMs * kSampleRate / 1000 * 4);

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

// Says what went wrong; 0, for the run's result.
int fail(const std::string& message) {
    fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return 0;
}

// Frame pictures written so far, so that a failed run can take back the ones
// it made: those it wrote where no file was before.
struct FramePictures {
    uint64_t written = 0;             // frames written, from frame 0 in steps of --every
    std::vector<uint64_t> wereThere;  // indices whose file existed before the run
    int folderMade = 0;               // the run made the folder: every picture in it is its own
};

std::string framePath(const char* folder, uint64_t index) {
    char name[32];
    snprintf(name, sizeof name, "/frame_%05llu.bmp", (unsigned long long)index);
    return std::string(folder) + name;
}

// Everything a run holds. finishRun is the one way out after the options were
// read: it releases what was taken, and puts the outputs in place or removes
// what the run made.
struct Run {
    record::Options options;
    record::MadeFiles made;
    FramePictures frames;
    fluid_settings_t* fluidSettings = nullptr;
    SoundTrack sound;
    FILE* midiLog = nullptr;
    std::string midiLogTemporary;
    std::string soundTemporary;     // the WAV: the --audio file, the video's sound, or both
    std::string picturesTemporary;  // the video's pictures without sound
    std::string videoTemporary;     // the finished video
    record::VideoEncoder video = {-1, -1, 0, 0};
    Scene* scene = nullptr;  // set up while sceneUp
    int sceneUp = 0;
    double loopStarted = 0;  // when the first frame began, for the speed shown
};

int finishRun(Run* run, int ok) {
    const record::Options& o = run->options;
    // The log ends with the last callback of the run: the stop at teardown is not part of it.
    record::setMidiSinks(run->sound.synth, nullptr, nullptr);
    if (run->midiLog) {
        const int written = !ferror(run->midiLog);
        if ((fclose(run->midiLog) != 0 || !written) && ok) ok = fail(std::string("cannot write ") + o.midiLogPath);
        run->midiLog = nullptr;
    }
    if (run->sceneUp) {
        teardownScene(*run->scene);
        platKillTimer(kWindow, run->scene->frameTimer);
        run->sceneUp = 0;
    }
    record::setMidiSinks(nullptr, nullptr, nullptr);

    if (run->sound.wav.file && !(record::wavClose(&run->sound.wav) && run->sound.ok) && ok)
        ok = fail("cannot write the sound track");
    if (run->video.pid > 0) {
        const int encoded = record::videoClose(&run->video);
        if (!encoded && ok) ok = fail("ffmpeg could not encode the frames");
        if (ok && !record::videoAddSound(run->picturesTemporary.c_str(), run->soundTemporary.c_str(),
                                         run->videoTemporary.c_str()))
            ok = fail(std::string("ffmpeg could not add the sound to ") + o.videoPath);
    }

    if (ok && record::stopSignal()) ok = fail("stopped by a signal");
    // Each output into its place; the first that cannot be put there fails the run.
    struct Placed {
        const char* path;
        const std::string* temporary;
    } outputs[] = {{o.midiLogPath, &run->midiLogTemporary},
                   {o.audioPath, &run->soundTemporary},
                   {o.videoPath, &run->videoTemporary}};
    for (const Placed& out : outputs)
        if (ok && out.path && !out.temporary->empty() && !record::putInPlace(&run->made, *out.temporary, out.path))
            ok = fail(std::string("cannot write ") + out.path);

    if (!ok && o.outDir) {
        const FramePictures& f = run->frames;
        for (uint64_t n = 0; n < f.written; ++n) {
            const uint64_t index = n * o.every;
            bool wasThere = false;
            for (uint64_t before : f.wereThere) wasThere = wasThere || before == index;
            if (f.folderMade || !wasThere) unlink(framePath(o.outDir, index).c_str());
        }
    }
    // What is left over are temporaries, and on failure the folders made.
    if (ok) run->made.folders.clear();
    record::removeMade(&run->made);

    if (run->sound.synth) delete_fluid_synth(run->sound.synth);
    if (run->fluidSettings) delete_fluid_settings(run->fluidSettings);
    run->sound.synth = nullptr;
    run->fluidSettings = nullptr;
    return ok;
}

// Everything the run writes, opened before the first frame so that a failure costs no time.
int openOutputs(Run* run) {
    const record::Options& o = run->options;
    if (o.outDir) {
        struct stat st;
        run->frames.folderMade = stat(o.outDir, &st) != 0;
        if (!record::makeFolders(&run->made, o.outDir)) return fail(std::string("cannot make the folder ") + o.outDir);
    }
    if (o.midiLogPath) {
        if (!record::makeTemporaryBeside(&run->made, o.midiLogPath, &run->midiLogTemporary) ||
            !(run->midiLog = fopen(run->midiLogTemporary.c_str(), "we")))
            return fail(std::string("cannot write ") + o.midiLogPath);
    }
    if (o.audioPath || o.videoPath) {
        run->fluidSettings = new_fluid_settings();
        run->sound.synth = run->fluidSettings ? newBareSynth(run->fluidSettings, kSampleRate) : nullptr;
        if (!run->sound.synth || !loadGmSoundFont(run->sound.synth))
            return fail("no General MIDI sound font could be loaded (Debian: apt-get install timgm6mb-soundfont)");
        const char* soundFor = o.audioPath ? o.audioPath : o.videoPath;
        const uint64_t totalSamples = o.frames * sampleAt(kFramePeriodMs);
        if (!record::makeTemporaryBeside(&run->made, soundFor, &run->soundTemporary) ||
            !record::wavOpen(&run->sound.wav, run->soundTemporary.c_str(), (uint32_t)totalSamples))
            return fail(std::string("cannot write ") + soundFor);
    }
    if (o.videoPath) {
        if (!record::makeTemporaryBeside(&run->made, o.videoPath, &run->picturesTemporary) ||
            !record::makeTemporaryBeside(&run->made, o.videoPath, &run->videoTemporary))
            return fail(std::string("cannot write ") + o.videoPath);
        if (!record::videoOpen(&run->video, run->picturesTemporary.c_str(), kFrameWidth, kFrameHeight, 20))
            return fail("cannot start ffmpeg");
    }
    return 1;
}

// One frame's picture, remembering whether a file of that name was there.
int writeFramePicture(Run* run, uint64_t index, const uint16_t* bits) {
    const std::string path = framePath(run->options.outDir, index);
    struct stat st;
    if (!run->frames.folderMade && lstat(path.c_str(), &st) == 0) run->frames.wereThere.push_back(index);
    run->frames.written += 1;
    return record::writeFrameBmp(path.c_str(), bits, kFrameWidth, kFrameHeight) || fail("cannot write " + path);
}

// The saver's set-up on a clock that starts at the seed, then every frame
// with the music of its 50 ms.
int runFrames(Run* run) {
    const record::Options& o = run->options;
    stepped::setStartSeconds(o.seed);
    stepped::setNowMs(0);
    record::setMidiSinks(run->sound.synth, run->midiLog, tickOf);
    static Scene scene;  // the wind field alone is half a megabyte
    run->scene = &scene;
    // The scene's own failure messages, in the language the environment asks for.
    const TextTable& texts = textTable(environmentLanguage());
    run->sceneUp = setupScene(scene, o.settings, kWindow, platGetWindowDc(kWindow), texts);
    const int64_t periodMs = record::frameTimerPeriodMs();
    if (!run->sceneUp || periodMs != kFramePeriodMs) return fail("the scene could not be set up");

    run->loopStarted = secondsNow();
    for (uint64_t i = 0; i < o.frames; ++i) {
        if (record::stopSignal()) return fail("stopped by a signal");
        const int64_t frameStart = (int64_t)i * periodMs;
        const int64_t frameEnd = frameStart + periodMs;
        stepped::setNowMs(frameStart);
        const int64_t index = scene.frameCounter;
        drawFrame(scene);
        const uint16_t* bits;
        int width, height;
        if (!record::presentedFrame(&bits, &width, &height) || width != kFrameWidth || height != kFrameHeight)
            return fail("frame " + std::to_string(index) + " was not presented");
        if (o.outDir && (uint64_t)index % o.every == 0 && !writeFramePicture(run, (uint64_t)index, bits)) return 0;
        if (o.videoPath && !record::videoWriteFrame(&run->video, bits)) return fail("ffmpeg stopped taking frames");
        // The music of this frame's 50 ms: the sound up to each callback, then the callback.
        int64_t due;
        while (stepped::nextTimerDue(&due) && due < frameEnd) {
            renderTo(&run->sound, sampleAt(due));
            stepped::runNextTimer();
        }
        renderTo(&run->sound, sampleAt(frameEnd));
        stepped::setNowMs(frameEnd);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Run run;
    record::Options& o = run.options;
    if (int parsed = record::parseOptions(argc, argv, &o)) return parsed == record::kAnswered ? 0 : parsed;
    if (!o.seedGiven) o.seed = (uint32_t)time(nullptr);

    std::vector<uint8_t> song;
    const char* problem = nullptr;
    if (o.songPath && !record::readSong(o.songPath, &song, &problem))
        return record::badArgument((std::string("--song ") + o.songPath + " " + problem).c_str());
    if (o.outDir) {
        struct stat st;
        if (stat(o.outDir, &st) == 0 && !S_ISDIR(st.st_mode))
            return record::badArgument((std::string(o.outDir) + " is not a folder").c_str());
    }
    if ((o.audioPath || o.videoPath) && o.frames > kMostSoundFrames)
        return record::badArgument(
            ("--audio and --video hold at most " + std::to_string(kMostSoundFrames) + " frames").c_str());
    if (o.videoPath && !record::ffmpegFound()) {
        fprintf(stderr, "%s: --video needs ffmpeg, which is not installed (Debian: apt-get install ffmpeg)\n", kProgram);
        return 1;
    }
    if (o.songPath) record::setSongResource(song.data(), (uint32_t)song.size());

    signal(SIGPIPE, SIG_IGN);  // a failing ffmpeg shows as a failed write
    record::installStopSignals();
    int ok = openOutputs(&run) && runFrames(&run);
    ok = finishRun(&run, ok);
    if (int number = record::stopSignal()) {
        fflush(nullptr);
        dieBySignal(number);
    }
    const double elapsed = secondsNow() - run.loopStarted;  // the outputs finished included
    if (!ok) return 1;
    printf("%s: %llu frames (%.1f s of saver time) in %.2f s, %.1f frames/s, seed %u\n", kProgram,
           (unsigned long long)o.frames, (double)o.frames * (double)kFramePeriodMs / 1000.0, elapsed,
           elapsed > 0 ? (double)o.frames / elapsed : 0.0, o.seed);
    return 0;
}
