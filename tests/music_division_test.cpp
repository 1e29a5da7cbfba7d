// The file's division against the internal 1920 ticks to the quarter note:
// every note goes out at its time in the file, truncated to a whole internal
// tick, whatever the division, from the first note to the thousandth quarter
// note, in every track and in every pass of the loop.
#include "music/midi_sequencer.h"
#include "tests/music_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace music_test;

namespace {

struct NoteTime {
    uint32_t fileTick;  // the note's time in the file
    int64_t tick;       // the internal tick it goes out in
    int64_t ms;         // the virtual time of that callback: 58 ticks every 10 ms
};

// A track of note-ons (keys firstKey, firstKey + 1, ...) at the given file
// ticks, ending one file tick after the last.
Bytes notesAt(const std::vector<uint32_t>& fileTicks, uint8_t firstKey = 60) {
    Bytes track;
    uint32_t now = 0;
    uint8_t key = firstKey;
    for (uint32_t at : fileTicks) {
        track = cat({track, varLen(at - now), {0x90, key++, 0x40}});
        now = at;
    }
    return cat({track, endOfTrack(1)});
}

// Plays until every track has ended and returns the note-ons sent.
std::vector<scripted::MidiCall> playOnce(SequencerFixture& f) {
    EXPECT_EQ(seqPlay(f.seq, 1), 1);
    while (!seqAllTracksEnded(f.seq) && scripted::manualTimerStep()) {
    }
    std::vector<scripted::MidiCall> notes;
    for (const scripted::MidiCall& call : scripted::sentMessages())
        if (call.bytes[0] == 0x90) notes.push_back(call);
    return notes;
}

TEST(MusicDivision, NotesGoOutAtTheirTimeInTheFile) {
    struct Case {
        uint16_t division;
        std::vector<NoteTime> notes;
    };
    const Case cases[] = {
        // Divisions that divide 1920: a whole number of internal ticks per file tick.
        {96, {{0, 0, 10}, {1, 20, 10}, {24, 480, 90}, {96, 1920, 340}, {960, 19200, 3320}}},
        {384, {{0, 0, 10}, {1, 5, 10}, {2, 10, 10}, {384, 1920, 340}, {3840, 19200, 3320}}},
        {480, {{0, 0, 10}, {1, 4, 10}, {120, 480, 90}, {480, 1920, 340}}},
        {1920, {{0, 0, 10}, {1, 1, 10}, {1920, 1920, 340}}},
        // The rest: 7.5 internal ticks per file tick, and no drift after a
        // thousand quarter notes.
        {256,
         {{0, 0, 10}, {1, 7, 10}, {2, 15, 10}, {3, 22, 10}, {128, 960, 170}, {256, 1920, 340}, {2560, 19200, 3320},
          {256000, 1920000, 331040}}},
        {7, {{0, 0, 10}, {1, 274, 50}, {2, 548, 100}, {6, 1645, 290}, {7, 1920, 340}, {70, 19200, 3320}}},
        {100, {{0, 0, 10}, {1, 19, 10}, {5, 96, 20}, {33, 633, 110}, {100, 1920, 340}}},
        {1000, {{0, 0, 10}, {1, 1, 10}, {3, 5, 10}, {1000, 1920, 340}}},
        // Finer than the internal tick: neighbouring file ticks share one.
        {3840, {{0, 0, 10}, {1, 0, 10}, {2, 1, 10}, {3, 1, 10}, {3840, 1920, 340}, {38400, 19200, 3320}}},
        {32767, {{0, 0, 10}, {1, 0, 10}, {17, 0, 10}, {18, 1, 10}, {32767, 1920, 340}, {327670, 19200, 3320}}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> fileTicks;
        for (const NoteTime& note : c.notes) fileTicks.push_back(note.fileTick);
        SequencerFixture f;
        ASSERT_EQ(f.loadBytes(smf({notesAt(fileTicks)}, c.division)), 1) << c.division;
        std::vector<scripted::MidiCall> sent = playOnce(f);
        ASSERT_EQ(sent.size(), c.notes.size()) << c.division;
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].bytes[1], 60 + i) << c.division << " note " << i;  // in file order
            EXPECT_EQ(sent[i].tick, c.notes[i].tick) << c.division << " at file tick " << c.notes[i].fileTick;
            EXPECT_EQ(sent[i].ms, c.notes[i].ms) << c.division << " at file tick " << c.notes[i].fileTick;
        }
    }
}

TEST(MusicDivision, EachTrackCarriesItsOwnRemainder) {
    // The second track reaches the same file times in smaller steps: the notes
    // at the same time must come out in the same tick in both.
    for (uint16_t division : {7, 256, 1000, 3840}) {
        SequencerFixture f;
        ASSERT_EQ(f.loadBytes(smf({notesAt({3, 6, 9, 500}, 60), notesAt({1, 2, 3, 4, 5, 6, 7, 8, 9, 500}, 80)}, division)),
                  1);
        std::vector<int64_t> first, second;
        for (const scripted::MidiCall& call : playOnce(f)) (call.bytes[1] < 80 ? first : second).push_back(call.tick);
        ASSERT_EQ(first.size(), 4u) << division;
        ASSERT_EQ(second.size(), 10u) << division;
        EXPECT_EQ(first, (std::vector<int64_t>{second[2], second[5], second[8], second[9]})) << division;
        EXPECT_EQ(first[3], 500 * 1920 / division) << division;
    }
}

TEST(MusicDivision, EveryPassOfTheLoopKeepsTheSameTimes) {
    for (uint16_t division : {7, 256, 3840}) {
        SequencerFixture f;
        ASSERT_EQ(f.loadBytes(smf({notesAt({1, 2, 3})}, division)), 1);
        ASSERT_EQ(seqPlay(f.seq, 1), 1);
        for (int i = 0; i < 400; ++i) scripted::manualTimerStep();  // several passes
        std::vector<std::vector<int64_t>> passes;
        for (const scripted::MidiCall& call : scripted::sentMessages()) {
            if (call.bytes[0] != 0x90) continue;
            if (call.bytes[1] == 60) passes.emplace_back();
            passes.back().push_back(call.tick);
        }
        ASSERT_GE(passes.size(), 3u) << division;
        for (const std::vector<int64_t>& pass : passes) EXPECT_EQ(pass, passes[0]) << division;
        const std::vector<int64_t> expected = {1920 / division, 2 * 1920 / division, 3 * 1920 / division};
        EXPECT_EQ(passes[0], expected) << division;
    }
}

TEST(MusicDivision, OnlyDivisionsWithoutTicksPerQuarterNoteAreRefused) {
    struct Case {
        uint16_t division;
        int loads;
    };
    const Case cases[] = {{0, 0},    {0x8000, 0}, {0xE250, 0},  // time-code: 30 frames of 80
                          {0xFFFF, 0}, {1, 1},    {7, 1},     {1920, 1}, {1921, 1}, {0x7FFF, 1}};
    for (const Case& c : cases) {
        SequencerFixture f;
        EXPECT_EQ(f.loadBytes(smf({notesAt({1})}, c.division)), c.loads) << c.division;
        EXPECT_EQ(seqPlay(f.seq, 1), c.loads) << c.division;
    }
}

}  // namespace
