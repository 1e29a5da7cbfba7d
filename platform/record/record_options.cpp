/*
 * Turns the argument list into an Options in two passes. The first looks only for a request for
 * help or the version, and the second takes the arguments as name and value pairs. Numbers go
 * through one strict range-checked parser, which the settings triple also uses for each of its
 * fields. The first bad argument ends the parse with the usage on stderr and the result 2, leaving
 * the options partly filled.
 */
#include "platform/record/record_options.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace record {
namespace {

constexpr const char* kProgram = "snowlark-record";

// The defaults and ranges named here are plain text, so a change in parseOptions has to be
// repeated here by hand.
constexpr const char* kUsage =
    "usage: snowlark-record [--seed N] [--frames N] [--settings C,B,M] [--every K] [--out DIR]\n"
    "                       [--audio FILE.wav] [--video FILE.mp4] [--song FILE.mid] [--midi-log FILE]\n"
    "  --seed N          the snow's random generator starts from N (default: the time)\n"
    "  --frames N        frames to run, 50 ms each (default 200)\n"
    "  --settings C,B,M  characters, background (0, 1, 2), music (default 1,2,1)\n"
    "  --out DIR         DIR/frame_NNNNN.bmp for every K-th frame (--every K, default 1)\n"
    "  --audio FILE.wav  the music, 44.1 kHz 16-bit stereo\n"
    "  --video FILE.mp4  frames and music, encoded by ffmpeg\n"
    "  --song FILE.mid   play this Standard MIDI File instead of the built-in song\n"
    "  --midi-log FILE   one line per MIDI message sent\n"
    "  --help            this text\n"
    "  --version         the name and version\n";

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
        // Checking after each digit keeps v from overflowing on a long run of digits, since it
        // never grows far past the limit before the return.
        if (v > high && !negative) return 0;
        if (v > 1 - low && negative) return 0;
    }
    if (*p) return 0;
    if (negative) v = -v;
    // The exact range check: with low -32768, "-32769" gets through the loop and is refused here.
    if (v < low || v > high) return 0;
    *value = v;
    return 1;
}

// "C,B,M": three signed 16-bit numbers, the settings in the order they are stored.
int parseSettings(const char* text, SaverSettings* out) {
    int16_t* fields[] = {&out->showCharacters, &out->backgroundChoice, &out->playMusic};
    std::string rest = text;
    for (int i = 0; i < 3; ++i) {
        size_t comma = rest.find(',');
        // The first two fields must end in a comma and the third must not, so "1,2" fails at i = 1
        // and "1,2,1,0" at i = 2.
        if ((comma == std::string::npos) != (i == 2)) return 0;
        std::string field = rest.substr(0, comma);
        int64_t v;
        if (!parseNumber(field.c_str(), -32768, 32767, &v)) return 0;
        *fields[i] = (int16_t)v;
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    return 1;
}

// Each name listed here takes a value and needs its own branch in parseOptions; without one its
// value would land in midiLogPath.
int isOption(const char* name) {
    static const char* const kOptions[] = {"--seed",  "--frames", "--settings", "--every",   "--out",
                                           "--audio", "--video",  "--song",     "--midi-log"};
    for (const char* option : kOptions)
        if (!strcmp(name, option)) return 1;
    return 0;
}

int usage(const std::string& problem) { return badArgument(problem.c_str()); }

}  // namespace

int badArgument(const char* problem) {
    fprintf(stderr, "%s: %s\n%s", kProgram, problem, kUsage);
    return 2;
}

int parseOptions(int argc, char** argv, Options* o) {
    *o = Options{};
    // The seed has no default here: seedGiven stays 0 unless --seed is read. Paths stay null when
    // not asked for.
    o->frames = 200;
    o->settings = kDefaultSettings;
    o->every = 1;
    // Asked for help or the version, the program answers that alone.
    for (int i = 1; i < argc; ++i) {
        // Every argument is looked at, even one in a value's place, so "--out --help" prints the
        // help.
        if (!strcmp(argv[i], "--help")) {
            fputs(kUsage, stdout);
            return kAnswered;
        }
        if (!strcmp(argv[i], "--version")) {
            printf("%s %s\n", kProgram, SNOWLARK_VERSION_TEXT);
            return kAnswered;
        }
    }
    // Steps over name and value together; an option given twice keeps its last value.
    for (int i = 1; i < argc; i += 2) {
        const char* name = argv[i];
        if (!isOption(name)) return usage(std::string("unknown argument ") + name);
        if (i + 1 >= argc) return usage(std::string("missing value after ") + name);
        const char* value = argv[i + 1];
        int64_t n;
        if (!strcmp(name, "--seed")) {
            if (!parseNumber(value, 0, 4294967295LL, &n)) return usage("--seed takes a number from 0 to 4294967295");
            o->seed = (uint32_t)n;
            o->seedGiven = 1;
        } else if (!strcmp(name, "--frames")) {
            if (!parseNumber(value, 1, (int64_t)kMostFrames, &n)) return usage("--frames takes a number from 1 to 100000000");
            o->frames = (uint64_t)n;
        } else if (!strcmp(name, "--every")) {
            if (!parseNumber(value, 1, 2147483647LL, &n)) return usage("--every takes a number from 1 upwards");
            o->every = (uint64_t)n;
        } else if (!strcmp(name, "--settings")) {
            if (!parseSettings(value, &o->settings))
                return usage("--settings takes three numbers C,B,M from -32768 to 32767, e.g. 1,2,1");
        } else {  // a file or folder name
            if (!*value) return usage(std::string(name) + " takes a file name");
            // The path is kept as a pointer into argv, not copied, so argv must outlive the
            // options.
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

}  // namespace record
