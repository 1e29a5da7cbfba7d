// Song loading: the header, the track chunks, the tick unit, rewind and the
// byte readers, and the refusals that keep a damaged image out.
#include "music/midi_sequencer.h"
#include "platform/resources.h"
#include "tests/music_fixtures.h"

#include <gtest/gtest.h>

using namespace music_test;

namespace {

// Each byte carries seven bits, highest first, and a set top bit means another byte follows. 0x81
// 0x00 is 1 * 128 + 0 = 128, and 0xFF 0x7F is 127 * 128 + 127 = 16383. The last case is the
// longest form the file format allows, four bytes.
TEST(MusicLoading, VariableLengthQuantities) {
    struct Case {
        Bytes bytes;
        uint32_t value;
    };
    const Case cases[] = {
        {{0x00}, 0},
        {{0x7F}, 127},
        {{0x81, 0x00}, 128},
        {{0xFF, 0x7F}, 16383},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 268435455},
    };
    for (const Case& c : cases) {
        TrackState track{};
        Bytes data = c.bytes;
        data.push_back(0x55);  // the next byte must stay unread
        track.data = data.data();
        track.length = (uint32_t)data.size();
        MidiSequencer seq;
        seqInit(&seq);
        // The readers work on the sequencer's current track, so a hand-made track is enough and no
        // song has to be loaded.
        seq.currentTrack = &track;
        EXPECT_EQ(seqReadVarLen(&seq), c.value) << hex(c.bytes);
        EXPECT_EQ(track.position, c.bytes.size());
    }
}

TEST(MusicLoading, ReadingPastTheEndReturnsZeroAndMarksTheTrack) {
    Bytes data = {0x81};  // a quantity cut off by the end of the data
    TrackState track{};
    track.data = data.data();
    track.length = 1;
    MidiSequencer seq;
    seqInit(&seq);
    seq.currentTrack = &track;
    // 0x81 gives 1 and asks for another byte; the read past the end supplies 0, which ends the
    // quantity at 1 * 128 + 0.
    EXPECT_EQ(seqReadVarLen(&seq), 128u);
    EXPECT_EQ(track.position, 2u);  // length + 1: the read ran past the end
    EXPECT_EQ(seqReadByte(&seq), 0);
    EXPECT_EQ(track.position, 2u);  // stays there, never wraps
}

TEST(MusicLoading, LoadsTracksInTheInternalTickUnit) {
    SequencerFixture f;
    // An eighth note (240 file ticks at division 480) before the first event.
    Bytes image = smf({cat({{0x81, 0x70, 0x90, 0x3C, 0x64}, endOfTrack()}), cat({tempo(500000), endOfTrack()})});
    ASSERT_EQ(f.loadBytes(image), 1);
    MidiSequencer* seq = f.seq;
    EXPECT_EQ(seq->fileHeader.trackCount, 2);
    EXPECT_EQ(seq->fileHeader.division, 480);
    EXPECT_EQ(seq->tickScale, 4);
    // The delta 0x81 0x70 is 128 + 112 = 240 file ticks, times the scale 1920 / 480 = 4.
    EXPECT_EQ(seq->tracks[0].wait, 960u);
    // Five bytes of delta and note-on plus four of end-of-track.
    EXPECT_EQ(seq->tracks[0].length, 9u);
    // Loading has already read the two-byte first delta into wait, so the position stands at the
    // first event.
    EXPECT_EQ(seq->tracks[0].position, 2u);
    EXPECT_EQ(seq->tracks[1].wait, 0u);
    // The song's own tempo, 500000 microseconds or 120 beats a minute, is not applied until its
    // event is played.
    EXPECT_EQ(seq->bpm, 180);
    EXPECT_EQ(seq->stopped, 0);
    EXPECT_EQ(seq->masterVolume, 100.0f);
    for (const ChannelState& channel : seq->channels) EXPECT_EQ(channel.volume, 255);
    EXPECT_TRUE(scripted::midiRecord.calls.empty());  // nothing is sent until play
    EXPECT_TRUE(scripted::timerRecord.created.empty());
}

TEST(MusicLoading, TheShippedSongLoads) {
    const uint8_t* song;
    uint32_t size;
    ASSERT_EQ(platFindResource(ResourceRcdata, 400, &song, &size), 1);
    SequencerFixture f;
    ASSERT_EQ(seqLoad(f.seq, song, size), 1);
    // Bytes 10 and 11 of the file hold the track count, high byte first.
    EXPECT_EQ(f.seq->fileHeader.trackCount, (song[10] << 8) | song[11]);
    EXPECT_GT(f.seq->fileHeader.trackCount, 0);
    EXPECT_EQ(f.seq->fileHeader.division, 480);
    EXPECT_EQ(f.seq->tickScale, 4);
}

TEST(MusicLoading, TrackCountZeroLoadsButStaysEmpty) {
    SequencerFixture f;
    EXPECT_EQ(f.loadBytes(smf({})), 1);
    EXPECT_EQ(f.seq->fileHeader.trackCount, 0);
    // An empty song counts as loaded but cannot be played: no device is opened and no timer is
    // created.
    EXPECT_EQ(seqPlay(f.seq, 1), 0);
    EXPECT_EQ(scripted::midiRecord.openDevices, 0);
    EXPECT_TRUE(scripted::timerRecord.created.empty());
    EXPECT_EQ(seqStop(f.seq), 0);
}

TEST(MusicLoading, RefusedImagesLeaveTheSequencerEmpty) {
    Bytes good = smf({cat({{0x00, 0x90, 0x3C, 0x64}, endOfTrack()}), endOfTrack()});
    Bytes notMidi = good;
    notMidi[0] = 'R';
    Bytes longHeader = smf({endOfTrack()}, 480, 10);  // extra header bytes where "MTrk" is due
    // The four extra bytes go in at 14, behind the 8-byte chunk header and the usual six header
    // bytes.
    longHeader.insert(longHeader.begin() + 14, {0, 0, 0, 0});
    Bytes otherChunk = good;
    // Offset 30: the 14-byte file header, the first track's 8-byte chunk header and its 8 bytes of
    // data.
    otherChunk[14 + 8 + 8] = 'X';  // the second track's tag
    Bytes cutChunkData(good.begin(), good.end() - 1);
    // Keeps only six of the second chunk's eight header bytes.
    Bytes cutChunkHeader(good.begin(), good.begin() + 14 + 8 + 8 + 6);
    Bytes claimsMoreTracks = good;
    // The low byte of the track count; the image holds two tracks.
    claimsMoreTracks[11] = 3;
    Bytes hugeLength = good;
    // The top byte of the big-endian length, turning 8 into 0xFF000008.
    hugeLength[18] = 0xFF;  // first track claims 4 GB
    struct Case {
        const char* name;
        Bytes image;
    };
    const Case cases[] = {
        {"not MThd", notMidi},
        {"header length 10", longHeader},
        {"chunk other than MTrk", otherChunk},
        {"track data cut short", cutChunkData},
        {"chunk header cut short", cutChunkHeader},
        {"more tracks than the image holds", claimsMoreTracks},
        {"chunk length beyond the image", hugeLength},
        {"division 0", smf({endOfTrack()}, 0)},
        {"time-code division", smf({endOfTrack()}, 0xE728)},
        {"shorter than a header", Bytes(good.begin(), good.begin() + 13)},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        SequencerFixture f;
        // Taken before the good song is loaded, so the comparison below also requires that song to
        // be freed when the next image is refused.
        int live = scripted::record.liveAllocations;
        ASSERT_EQ(f.loadBytes(good), 1) << c.name;
        EXPECT_EQ(f.loadBytes(c.image), 0) << c.name;
        EXPECT_EQ(f.seq->fileHeader.trackCount, 0) << c.name;
        EXPECT_EQ(f.seq->tracks, nullptr) << c.name;
        EXPECT_EQ(scripted::record.liveAllocations, live) << c.name;  // every copied track freed
        EXPECT_EQ(seqPlay(f.seq, 1), 0) << c.name;
    }
}

TEST(MusicLoading, AllocationFailureRefusesTheSong) {
    Bytes image = smf({endOfTrack(), endOfTrack(), endOfTrack()});
    for (int failing = 1; failing <= 4; ++failing) {  // the track table, then each track
        SequencerFixture f;
        int live = scripted::record.liveAllocations;
        // Counted on from the allocations made so far, so 1 is the first one of this load.
        scripted::script.failAllocationAt = scripted::record.allocations + failing;
        EXPECT_EQ(f.loadBytes(image), 0) << failing;
        EXPECT_EQ(f.seq->fileHeader.trackCount, 0) << failing;
        // Tracks copied before the failing allocation must be freed again along with the table.
        EXPECT_EQ(scripted::record.liveAllocations, live) << failing;
    }
}

TEST(MusicLoading, RewindKeepsRunningStatusAndResetsTheTempo) {
    SequencerFixture f;
    ASSERT_EQ(f.loadBytes(smf({cat({tempo(1000000), {0x00, 0x90, 0x3C, 0x64}, endOfTrack(10)})})), 1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    scripted::manualTimerStep();
    // One million microseconds to the quarter note is 60 beats a minute. The tempo and the note
    // both stand at delta 0, so the first timer step plays them.
    EXPECT_EQ(f.seq->bpm, 60);
    EXPECT_EQ(f.seq->tracks[0].runningStatus, 0x90);
    seqRewind(f.seq);
    // The default holds again until the tempo event is replayed.
    EXPECT_EQ(f.seq->bpm, 180);
    EXPECT_EQ(f.seq->tracks[0].runningStatus, 0x90);
    // Rewinding reads the first delta again, here a single byte, and so stops at the first event
    // just as loading does.
    EXPECT_EQ(f.seq->tracks[0].position, 1u);
    EXPECT_EQ(f.seq->tracks[0].ended, 0);
    EXPECT_EQ(f.seq->songTick, 0u);
}

TEST(MusicLoading, UnloadReturnsToEmpty) {
    SequencerFixture f;
    ASSERT_EQ(f.loadBytes(smf({endOfTrack()})), 1);
    seqUnload(f.seq);
    EXPECT_EQ(f.seq->fileHeader.trackCount, 0);
    EXPECT_EQ(f.seq->stopped, 1);
    // Back from the 4 that division 480 gives.
    EXPECT_EQ(f.seq->tickScale, 1);
    EXPECT_EQ(f.seq->longMessage.bufferLength, kLongMessageBytes);
    // The long message must again point at the sequencer's own buffer with its full length.
    EXPECT_EQ(f.seq->longMessage.data, f.seq->longBuffer);
    // Loading sets the channel volumes to 255; an empty sequencer has them at 0.
    for (const ChannelState& channel : f.seq->channels) EXPECT_EQ(channel.volume, 0);
}

}  // namespace
