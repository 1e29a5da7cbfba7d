// The scene's music: made, loaded and started at set-up when music is on,
// stopped and freed at teardown.
#include "music/scene_music.h"
#include "platform/resources.h"
#include "tests/music_fixtures.h"

#include <gtest/gtest.h>

using namespace music_test;

namespace {

// The handle a scene would hold.
MidiSequencer* sequencer = nullptr;

// The handle outlives a single test, so a sequencer left by a failed one is stopped first, while
// the records of its device and timer still exist. A null handle is accepted.
void resetAll() {
    stopSceneMusic(&sequencer);
    scripted::reset();
    scripted::resetMusicPlatform();
}

TEST(MusicScene, MusicOffMakesNoSequencerAndNeedsNoSong) {
    resetAll();
    // With the song hidden, a lookup would fail the set-up; the result 1 shows that none is made.
    scripted::script.hiddenResources.push_back({ResourceRcdata, kSongResourceId});
    EXPECT_EQ(startSceneMusic(&sequencer, 0), 1);
    EXPECT_EQ(sequencer, nullptr);
    EXPECT_EQ(scripted::midiRecord.openDevices, 0);
}

TEST(MusicScene, MusicOnPlaysTheBuiltInSongUntilTeardown) {
    resetAll();
    int live = scripted::record.liveAllocations;
    ASSERT_EQ(startSceneMusic(&sequencer, 1), 1);
    ASSERT_NE(sequencer, nullptr);
    EXPECT_EQ(sequencer->looping, 1);
    EXPECT_EQ(midiCalls(), (std::vector<std::string>{"open", "prepare", "long F0 7E 7F 09 01 F7"}));
    EXPECT_EQ(scripted::manualLiveTimers(), 1);
    scripted::manualTimerStep();
    // The long message from play is already in the list, so more than one means the callback sent
    // something.
    EXPECT_GT(scripted::sentMessages().size(), 1u);  // the song's first events
    stopSceneMusic(&sequencer);
    EXPECT_EQ(sequencer, nullptr);
    EXPECT_EQ(midiCalls().back(), "close");
    EXPECT_EQ(scripted::manualLiveTimers(), 0);
    EXPECT_EQ(scripted::record.liveAllocations, live);
}

// A missing resource is an error, unlike a song that is refused. The return value 0 still leaves a
// sequencer in the handle, so teardown is needed after a failed set-up too.
TEST(MusicScene, MissingSongFailsTheSetUp) {
    resetAll();
    scripted::script.hiddenResources.push_back({ResourceRcdata, kSongResourceId});
    EXPECT_EQ(startSceneMusic(&sequencer, 1), 0);
    EXPECT_EQ(scripted::midiRecord.openDevices, 0);
    EXPECT_EQ(scripted::manualLiveTimers(), 0);
    stopSceneMusic(&sequencer);  // the sequencer made before is freed at teardown
}

TEST(MusicScene, WithoutMemoryForTheSequencerTheSceneRunsSilently) {
    resetAll();
    // Picks the very next allocation, which is the sequencer's own.
    scripted::script.failAllocationAt = scripted::record.allocations + 1;
    scripted::script.hiddenResources.push_back({ResourceRcdata, kSongResourceId});  // never looked up
    EXPECT_EQ(startSceneMusic(&sequencer, 1), 1);
    EXPECT_EQ(sequencer, nullptr);
    EXPECT_EQ(scripted::midiRecord.openDevices, 0);
}

TEST(MusicScene, ASongThatDoesNotLoadLeavesTheSaverSilent) {
    resetAll();
    // Fourteen bytes are enough for a complete header chunk, but the tag is not MThd. The load is
    // refused, the track count stays 0, and play on an empty sequencer opens no device.
    scripted::script.replacedResources[{ResourceRcdata, kSongResourceId}] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(startSceneMusic(&sequencer, 1), 1);
    ASSERT_NE(sequencer, nullptr);
    EXPECT_EQ(sequencer->fileHeader.trackCount, 0);
    EXPECT_EQ(scripted::midiRecord.openDevices, 0);
    stopSceneMusic(&sequencer);
}

}  // namespace
