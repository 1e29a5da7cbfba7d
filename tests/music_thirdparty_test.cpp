// Every third-party test MIDI file is either refused by the loader or plays
// (looping, a few thousand callbacks) without reading outside its tracks.
#include "music/midi_sequencer.h"
#include "tests/music_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

using namespace music_test;

namespace {

Bytes readFile(const std::filesystem::path& path) {
    Bytes bytes;
    FILE* file = fopen(path.string().c_str(), "rb");
    if (!file) return bytes;
    int c;
    while ((c = fgetc(file)) != EOF) bytes.push_back((uint8_t)c);
    fclose(file);
    return bytes;
}

TEST(MusicThirdParty, EveryFileLoadsOrIsRefusedAndPlaysSafely) {
    const std::set<std::string> refused = {
        "test-corrupt-file-missing-byte.mid",  // a chunk shorter than its length says
        "test-non-midi-track.mid",             // a chunk other than MTrk among the tracks
        "test-not-a-midi-file.mid",
    };
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SNOWLARK_TESTDATA_DIR "/midi"))
        if (entry.path().extension() == ".mid") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 60u);
    for (const auto& path : files) {
        std::string name = path.filename().string();
        SequencerFixture f;
        Bytes image = readFile(path);
        int loaded = f.loadBytes(image);
        EXPECT_EQ(loaded, refused.count(name) ? 0 : 1) << name;
        if (!loaded) continue;
        ASSERT_EQ(seqPlay(f.seq, 1), 1) << name;
        for (int i = 0; i < 3000 && scripted::manualTimerStep(); ++i) {
        }
        for (uint32_t t = 0; t < f.seq->fileHeader.trackCount; ++t)
            EXPECT_LE(f.seq->tracks[t].position, f.seq->tracks[t].length + 1) << name;
        EXPECT_EQ(scripted::midiRecord.rejectedCalls, 0) << name;
        seqStop(f.seq);
    }
}

}  // namespace
