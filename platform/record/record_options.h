// The recorder's command line.
#pragma once
#include "scene/saver_settings.h"

#include <cstdint>

namespace record {

constexpr uint64_t kMostFrames = 100000000;  // over two months of saver time

struct Options {
    uint32_t seed;
    int seedGiven;
    uint64_t frames;
    SaverSettings settings;  // handed to the scene as they are
    uint64_t every;
    const char* outDir;
    const char* audioPath;
    const char* videoPath;
    const char* songPath;
    const char* midiLogPath;
};

// Reads argv into *options, the defaults where an option is not given. 0 when
// the command line is good; kAnswered when --help or --version was answered
// on stdout; otherwise the message and usage are on stderr and the result is
// the exit code for bad arguments (2).
constexpr int kAnswered = -1;
int parseOptions(int argc, char** argv, Options* options);
// Says what is wrong, shows the usage and returns 2.
int badArgument(const char* problem);

}  // namespace record
