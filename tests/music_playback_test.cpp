// Playback on the recording MIDI output and the manual timer: what goes out,
// in which tick and callback, the tempo and the timer, the loop and stop.
#include "music/midi_sequencer.h"
#include "platform/resources.h"
#include "tests/music_fixtures.h"

#include <gtest/gtest.h>

using namespace music_test;
using scripted::manualTimerStep;
using scripted::timerRecord;
using Lines = std::vector<std::string>;

namespace {

// Builds small song images byte by byte, plays them and compares the recorded MIDI and timer calls
// with exact lists. A test usually constructs a SequencerFixture, which resets the shared scripted
// records, then loads, plays and calls manualTimerStep once for each callback it wants.
// clearRecord drops the MIDI calls so far, such as the System On from play, but leaves
// timerRecord, so timer counts still include the timer made by play. With the default division of
// 480 a file tick is 4 internal ticks, and at the starting 180 bpm a callback runs 58 internal
// ticks.
constexpr uint16_t kOneTickPerFileTick = 1920;  // division 1920: delta times count internal ticks

// The delta is written as a single byte, so it must stay below 128: a set top bit would make the
// reader take the status as more of the delta. Any three-byte channel message can be built this
// way; the volume test passes a controller number as key and its value as velocity.
Bytes note(uint8_t delta, uint8_t status, uint8_t key, uint8_t velocity) { return {delta, status, key, velocity}; }

// The refusal has to come before any side effect: a play that returns 0 must leave neither an open
// device nor a timer behind.
TEST(MusicPlayback, PlayOnAnEmptySequencerDoesNothing) {
    SequencerFixture f;
    EXPECT_EQ(seqPlay(f.seq, 1), 0);
    EXPECT_EQ(scripted::midiRecord.openDevices, 0);
    EXPECT_TRUE(timerRecord.created.empty());
}

TEST(MusicPlayback, PlayOpensSendsGmSystemOnFirstAndStartsTheTimer) {
    SequencerFixture f;
    ASSERT_EQ(f.loadBytes(smf({cat({note(0, 0x90, 0x3C, 0x64), endOfTrack()})})), 1);
    EXPECT_EQ(seqPlay(f.seq, 1), 1);
    // The order matters: the device is opened first, and the buffer of a long message is prepared
    // before it is sent.
    EXPECT_EQ(midiCalls(), (Lines{"open", "prepare", "long F0 7E 7F 09 01 F7"}));
    ASSERT_EQ(timerRecord.created.size(), 1u);
    EXPECT_EQ(timerRecord.created[0].delayMs, 10u);
    EXPECT_EQ(timerRecord.created[0].resolutionMs, 1000u);
    EXPECT_EQ(timerRecord.created[0].flags, (uint32_t)TimerPeriodic);
    // 180 bpm is 3 beats of 1920 ticks a second, or 57.6 ticks in 10 ms, rounded up to 58.
    EXPECT_EQ(f.seq->ticksPerCallback, 58);
    EXPECT_EQ(scripted::sentMessages()[0].tick, -1);  // sent outside a callback
}

TEST(MusicPlayback, FirstCallbackSendsTimeZeroEventsTrackByTrackAndTakesTheOpeningTempo) {
    SequencerFixture f;
    // The tempo event stands before the note in track 0, so the timer is already replaced when the
    // notes of that same tick go out.
    ASSERT_EQ(f.loadBytes(smf({cat({tempo(1000000), note(0, 0x90, 0x3C, 0x64), endOfTrack(100)}),
                               cat({note(0, 0x91, 0x40, 0x50), endOfTrack(100)})})),
              1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    f.clearRecord();
    ASSERT_EQ(manualTimerStep(), 1);
    // Both lines say tick 0 because the recorder reads songTick at the moment of sending, so
    // songTick must advance after a tick's events are sent, not before.
    EXPECT_EQ(sentWithTicks(), (Lines{"0: 90 3C 64", "0: 91 40 50"}));
    EXPECT_EQ(scripted::sentMessages()[0].ms, 10);
    EXPECT_EQ(scripted::sentMessages()[0].callback, 1);
    EXPECT_EQ(f.seq->bpm, 60);
    // 60 bpm gives 19.2 ticks in 10 ms, rounded up to 20.
    EXPECT_EQ(f.seq->ticksPerCallback, 20);
    // One timer from play and one from the tempo event. The first is killed inside its own
    // callback, so exactly one stays live.
    ASSERT_EQ(timerRecord.created.size(), 2u);
    EXPECT_EQ(timerRecord.killed, (std::vector<uint32_t>{timerRecord.created[0].id}));
    EXPECT_EQ(timerRecord.created[1].delayMs, 10u);
    EXPECT_EQ(timerRecord.created[1].atMs, 10);
    EXPECT_EQ(f.seq->songTick, 20u);  // the running callback took the new count at once
    ASSERT_EQ(manualTimerStep(), 1);
    EXPECT_EQ(scripted::manualNowMs(), 20);  // one full period after the re-creation
}

TEST(MusicPlayback, TimerPeriodFollowsTheTempo) {
    struct Case {
        uint16_t bpm;
        int32_t ticks;
        uint32_t period;
    };
    // The tick count is what 10 ms holds, rounded up, and the period is the time those ticks take
    // in whole milliseconds, rounded down. At 10 bpm 10 ms holds 3.2 ticks, so 4 are run, which
    // take 12.5 ms and give a period of 12. At 3 bpm 0.96 becomes 1 tick of 10.4 ms, so the count
    // does not fall to zero.
    const Case cases[] = {{180, 58, 10}, {120, 39, 10}, {90, 29, 10}, {60, 20, 10}, {10, 4, 12}, {3, 1, 10}};
    for (const Case& c : cases) {
        SequencerFixture f;
        // Set directly, with no song loaded, because seqStartTimer works out both numbers from bpm
        // alone.
        f.seq->bpm = c.bpm;
        EXPECT_EQ(seqStartTimer(f.seq), 1);
        EXPECT_EQ(f.seq->ticksPerCallback, c.ticks) << c.bpm;
        EXPECT_EQ(timerRecord.created.back().delayMs, c.period) << c.bpm;
    }
}

TEST(MusicPlayback, TempoCountsBecomeWholeBeatsPerMinute) {
    struct Case {
        uint32_t micros;
        uint16_t bpm;
        int32_t ticks;
    };
    // The rate is 60000000 divided by the microseconds, with the fraction dropped: 916 gives
    // 65502.18 and so 65502, while 0xFFFFFF gives 3.57 and so 3. For 500 the quotient is 120000,
    // which would not fit the 16-bit bpm field and is held at 65502, not at 65535.
    const Case cases[] = {
        {666666, 90, 29},       // not 90.00009
        {500000, 120, 39},
        {916, 65502, 20961},    // the fastest tempo that fits in 16 bits
        {500, 65502, 20961},    // faster ones are held there
        {0xFFFFFF, 3, 1},       // the slowest a set-tempo can give
    };
    for (const Case& c : cases) {
        SequencerFixture f;
        ASSERT_EQ(f.loadBytes(smf({cat({tempo(c.micros), endOfTrack(100)})})), 1);
        ASSERT_EQ(seqPlay(f.seq, 1), 1);
        manualTimerStep();
        EXPECT_EQ(f.seq->bpm, c.bpm) << c.micros;
        EXPECT_EQ(f.seq->ticksPerCallback, c.ticks) << c.micros;
    }
}

TEST(MusicPlayback, MalformedTempoEventsAreIgnored) {
    SequencerFixture f;
    Bytes zeroTempo = {0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00};
    // This declares two data bytes where a tempo has three. The reader must step over exactly
    // those two, or the note behind them would be read from the wrong byte.
    Bytes shortTempo = {0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1};
    ASSERT_EQ(f.loadBytes(smf({cat({zeroTempo, shortTempo, note(0, 0x90, 0x3C, 0x64), endOfTrack(100)})})), 1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    f.clearRecord();
    manualTimerStep();
    EXPECT_EQ(f.seq->bpm, 180);
    // Still just the timer from play: an ignored tempo must not re-create it.
    EXPECT_EQ(timerRecord.created.size(), 1u);
    EXPECT_EQ(sentHex(), (Lines{"90 3C 64"}));  // the parse stayed in step
}

TEST(MusicPlayback, TempoChangeInTheFifthTickSetsTheLengthOfThatCallback) {
    struct Case {
        uint32_t micros;
        uint32_t ticksRun;
    };
    // The callback starts with a count of 58, and the tempo event replaces it after four full
    // ticks. 240 bpm holds 76.8 ticks in 10 ms, 15 bpm 4.8 and 10 bpm 3.2, each rounded up. With
    // the count lowered to 4 the fifth tick is already under way, so the loop must end on reaching
    // or passing the count, not on equality.
    const Case cases[] = {
        {250000, 77},   // 240 bpm: raised to 77 ticks, run to the new count
        {4000000, 5},   // 15 bpm: lowered to 5, the callback ends after this tick
        {6000000, 5},   // 10 bpm: lowered to 4, ends after this tick too
    };
    for (const Case& c : cases) {
        SequencerFixture f;
        Bytes track = tempo(c.micros);
        track[0] = 4;  // read in tick 4, the fifth
        ASSERT_EQ(f.loadBytes(smf({cat({track, endOfTrack(200)})}, kOneTickPerFileTick)), 1);
        ASSERT_EQ(seqPlay(f.seq, 1), 1);
        manualTimerStep();
        EXPECT_EQ(f.seq->songTick, c.ticksRun) << c.micros;
    }
}

// One note on at tick 0, its note off and the end of the track at tick 64:
// the second callback at 58 ticks each.
Bytes shortSong() {
    return smf({cat({note(0, 0x90, 0x3C, 0x64), note(64, 0x80, 0x3C, 0x00), endOfTrack()})}, kOneTickPerFileTick);
}

TEST(MusicPlayback, LoopRestartsAfterOneSilentCallback) {
    SequencerFixture f;
    ASSERT_EQ(f.loadBytes(shortSong()), 1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    // Callback 1 runs ticks 0 to 57 and callback 2 ticks 58 to 115, which include tick 64.
    // Callback 3 finds the track ended and rewinds, and callback 4 plays tick 0 again.
    for (int i = 0; i < 4; ++i) manualTimerStep();
    // System On appears once: the loop rewinds the song without repeating what play sent at the
    // start.
    Lines expected = {"-1: F0 7E 7F 09 01 F7", "0: 90 3C 64", "64: 80 3C 00", "0: 90 3C 64"};
    EXPECT_EQ(sentWithTicks(), expected);
    std::vector<scripted::MidiCall> sent = scripted::sentMessages();
    EXPECT_EQ(sent[1].callback, 1);
    EXPECT_EQ(sent[2].callback, 2);
    EXPECT_EQ(sent[3].callback, 4);  // callback 3 found every track ended and sent nothing
    EXPECT_EQ(sent[3].ms, 40);
    ASSERT_EQ(timerRecord.created.size(), 2u);  // re-created by the silent callback
    EXPECT_EQ(timerRecord.created[1].atMs, 30);
    EXPECT_EQ(f.seq->ticksPerCallback, 58);
    EXPECT_EQ(f.seq->bpm, 180);
}

TEST(MusicPlayback, WithoutLoopingTheSongStopsItselfAfterTheLastTrackEnds) {
    SequencerFixture f;
    ASSERT_EQ(f.loadBytes(shortSong()), 1);
    ASSERT_EQ(seqPlay(f.seq, 0), 1);
    manualTimerStep();
    manualTimerStep();
    f.clearRecord();
    // The third callback stops the song from inside the timer's own callback, so the stop path has
    // to work there as well as from outside.
    manualTimerStep();
    Lines calls = midiCalls();
    // 16 volume mutes, one per channel, then unprepare, reset, prepare, the long F7 and close.
    ASSERT_EQ(calls.size(), 21u);
    EXPECT_EQ(calls[0], "short B0 07 00");
    EXPECT_EQ(calls[20], "close");
    EXPECT_EQ(scripted::manualLiveTimers(), 0);
    EXPECT_EQ(f.seq->stopped, 1);
    // A return of 0 means that no live timer was left to step.
    EXPECT_EQ(manualTimerStep(), 0);
}

TEST(MusicPlayback, VolumeControllerIsScaledAndRemembered) {
    SequencerFixture f;
    ASSERT_EQ(f.loadBytes(smf({cat({note(0, 0xB0, 7, 100), note(0, 0xB1, 7, 0), note(0, 0xB2, 7, 200),
                                    note(0, 0xB3, 10, 200), endOfTrack(100)})})),
              1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    f.clearRecord();
    manualTimerStep();
    // Controller 7 is limited on its way out, so 200 leaves as 7F, while the channel still
    // remembers 200. Controller 10 passes through unchanged, even with a value above 127.
    EXPECT_EQ(sentHex(), (Lines{"B0 07 64", "B1 07 00", "B2 07 7F", "B3 0A C8"}));
    EXPECT_EQ(f.seq->channels[0].volume, 100);
    EXPECT_EQ(f.seq->channels[1].volume, 0);
    EXPECT_EQ(f.seq->channels[2].volume, 200);
    // 255 lies outside the 0 to 127 range of a MIDI data byte, so it can be told apart from a
    // volume that a well-formed song sets.
    EXPECT_EQ(f.seq->channels[3].volume, 255);  // no controller 7 read
}

TEST(MusicPlayback, StopMutesEveryChannelResetsSendsF7AndCloses) {
    SequencerFixture f;
    ASSERT_EQ(f.loadBytes(smf({cat({note(0, 0xB0, 7, 100), note(0, 0x90, 0x3C, 0x64), endOfTrack(100)})})), 1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    manualTimerStep();
    f.clearRecord();
    EXPECT_EQ(seqStop(f.seq), 1);
    Lines expected;
    // The longest line, such as "short BF 07 00", is 14 characters and the terminator, so 16 is
    // enough.
    char mute[16];
    for (int n = 0; n < 16; ++n) {
        snprintf(mute, sizeof mute, "short B%X 07 00", n);
        expected.push_back(mute);
    }
    // The mutes must come first and the close last, since no message can go out once the device is
    // closed.
    expected.insert(expected.end(), {"unprepare", "reset", "prepare", "long F7", "close"});
    EXPECT_EQ(midiCalls(), expected);
    EXPECT_EQ(scripted::manualLiveTimers(), 0);
    EXPECT_EQ(f.seq->stopped, 1);
    EXPECT_EQ(f.seq->midiOut, 0u);
    EXPECT_EQ(f.seq->timerId, 0u);

    // A second stop kills nothing, sends nothing and sets stopped again.
    size_t kills = timerRecord.killed.size();
    // This clears the MIDI calls but not the kills, which is why the number of kills is saved
    // beforehand and compared.
    f.clearRecord();
    // Cleared by hand so that the last check proves the second stop writes the flag, not that the
    // first one left it set.
    f.seq->stopped = 0;
    EXPECT_EQ(seqStop(f.seq), 1);
    EXPECT_TRUE(scripted::midiRecord.calls.empty());
    EXPECT_EQ(timerRecord.killed.size(), kills);
    EXPECT_EQ(f.seq->stopped, 1);
}

TEST(MusicPlayback, WithoutADeviceTheTimerRunsSilently) {
    SequencerFixture f;
    // Set after the fixture, whose constructor resets the scripted platform, and before seqPlay,
    // which opens the device.
    scripted::midiScript.failOpen = 1;
    ASSERT_EQ(f.loadBytes(shortSong()), 1);
    // Play reports success even without a device; the failure shows in stopped, which makes the
    // callbacks pass without reading the song.
    EXPECT_EQ(seqPlay(f.seq, 1), 1);
    EXPECT_EQ(f.seq->stopped, 1);
    // The two are the prepare and the long message. Rejected calls are counted apart from
    // midiRecord.calls, which therefore stays empty.
    EXPECT_EQ(scripted::midiRecord.rejectedCalls, 2);  // GM System On went nowhere
    EXPECT_EQ(scripted::manualLiveTimers(), 1);
    for (int i = 0; i < 5; ++i) manualTimerStep();
    EXPECT_TRUE(scripted::midiRecord.calls.empty());
    // Position 1 is just past the one-byte delta time of the first event, which is read ahead of
    // playing. Reading the event itself would move it further.
    EXPECT_EQ(f.seq->tracks[0].position, 0u + 1u);  // nothing was read
    // Nothing but a new play can start the song: the timer need not wake.
    ASSERT_FALSE(timerRecord.idle.empty());
    EXPECT_EQ(timerRecord.idle.back().count, TimerIdleForever);
    EXPECT_EQ(seqStop(f.seq), 1);
    EXPECT_EQ(timerRecord.killed.size(), 1u);
    EXPECT_TRUE(scripted::midiRecord.calls.empty());
    EXPECT_EQ(scripted::midiRecord.rejectedCalls, 2);
}

// After every callback the sequencer tells the timer how many callbacks to
// come have nothing to do, so that the timer may sleep through them. Each
// announcement must hold only callbacks that read no event, send nothing and
// make no timer, and must not stop short of the next one that does: a count
// too high would delay notes, one too low wakes the machine for nothing.
TEST(MusicPlayback, IdleAnnouncementsCoverExactlyTheCallbacksThatDoNothing) {
    const uint8_t* builtIn;
    uint32_t builtInSize;
    ASSERT_EQ(platFindResource(ResourceRcdata, 400, &builtIn, &builtInSize), 1);
    struct Case {
        const char* name;
        Bytes song;
        int callbacks;
    };
    // In the two-track song 116 and 174 are the first ticks of callbacks 3 and 4, and 173 is the
    // last of callback 3, so a count wrong by one tick shows. In the tempo song 2000000
    // microseconds are 30 bpm, 9.6 ticks rounded up to 10. Callback 1 then ends after tick 9, and
    // the note off at tick 120 falls in callback 13, so callback 1 must announce 11. The callback
    // numbers are high enough for each song to loop, which is checked at the end.
    const Case cases[] = {
        // Delta times on and off the 58-tick callback grid, two tracks, loop.
        {"two tracks", smf({cat({note(0, 0x90, 0x3C, 0x64), note(116, 0x80, 0x3C, 0), note(57, 0x90, 0x3E, 0x64),
                                 note(1, 0x80, 0x3E, 0), endOfTrack(0)}),
                            cat({note(100, 0x91, 0x40, 0x50), {0x81, 0x00, 0x81, 0x40, 0x00}, endOfTrack(58)})},
                           kOneTickPerFileTick),
         60},
        // A tempo change halfway changes the ticks per callback.
        {"tempo change", smf({cat({note(0, 0x90, 0x3C, 0x64), tempo(2000000), note(120, 0x80, 0x3C, 0),
                                   note(127, 0x90, 0x3C, 0x64), endOfTrack(90)})},
                             kOneTickPerFileTick),
         80},
        {"built-in song", Bytes(builtIn, builtIn + builtInSize), 14500},
    };
    for (const Case& c : cases) {
        SequencerFixture f;
        ASSERT_EQ(f.loadBytes(c.song), 1) << c.name;
        ASSERT_EQ(seqPlay(f.seq, 1), 1) << c.name;
        // What each callback did: messages sent, timers created, and the
        // count it announced (-1: none).
        struct Did {
            bool work;
            int64_t announced;
        };
        // The read positions reveal events that send nothing and make no timer, such as an end of
        // track. Without them a callback that reads such an event would count as idle.
        auto positions = [&] {
            std::vector<uint32_t> out;
            for (uint32_t t = 0; t < f.seq->fileHeader.trackCount; ++t) out.push_back(f.seq->tracks[t].position);
            return out;
        };
        std::vector<Did> did;
        // Taken after play, so that its own messages and timer are not counted as work of the
        // first callback.
        size_t sent = scripted::midiRecord.calls.size(), created = timerRecord.created.size();
        std::vector<uint32_t> read = positions();
        // Starting from zero also requires that play itself announces nothing: an earlier
        // announcement would make two after the first callback and fail the check below.
        size_t announcements = 0;
        int looped = 0;
        for (int n = 0; n < c.callbacks; ++n) {
            uint32_t tick = f.seq->songTick;
            // The manual timer is stepped through the callbacks announced as idle too, which is
            // how the test can see whether they really had nothing to do.
            ASSERT_EQ(manualTimerStep(), 1) << c.name;
            // songTick falls only when the song is rewound.
            looped |= f.seq->songTick < tick;
            size_t sentNow = scripted::midiRecord.calls.size(), createdNow = timerRecord.created.size();
            std::vector<uint32_t> readNow = positions();
            int64_t announced = -1;
            if (timerRecord.idle.size() > announcements) {
                ASSERT_EQ(timerRecord.idle.size(), announcements + 1) << c.name;
                const scripted::IdleAnnouncement& a = timerRecord.idle.back();
                // A callback that replaces its timer must announce to the new one, because the old
                // id is dead by then.
                EXPECT_EQ(a.id, f.seq->timerId) << c.name << ", callback " << n + 1;
                announced = a.count;
                announcements += 1;
            }
            did.push_back(Did{sentNow > sent || createdNow > created || readNow != read, announced});
            sent = sentNow;
            created = createdNow;
            read = readNow;
        }
        // Counts the callbacks that the latest announcement still covers. After an announcement of
        // 2, the next callback must do nothing and announce 1, the one after must do nothing and
        // announce 0, and the third must do work.
        int held = 0;
        for (size_t n = 0; n < did.size(); ++n) {
            EXPECT_GE(did[n].announced, 0) << c.name << ": callback " << n + 1 << " announced nothing";
            if (held > 0) {
                EXPECT_FALSE(did[n].work) << c.name << ": callback " << n + 1 << " was held but did work";
                // The first callback is exempt from both checks, since nothing was announced
                // before it.
                held -= 1;
            } else if (n > 0) {
                EXPECT_TRUE(did[n].work) << c.name << ": callback " << n + 1 << " was not held but did nothing";
            }
            // Each callback's own announcement replaces the count, so held callbacks must announce
            // correctly as well.
            held = (int)did[n].announced;
        }
        EXPECT_TRUE(looped) << c.name;
    }
}

TEST(MusicPlayback, WithoutATimerFromPlayTheSongNeverStarts) {
    SequencerFixture f;
    // Creations are counted from 1, so this fails the timer that play makes.
    scripted::timerScript.failCreateAt = 1;
    ASSERT_EQ(f.loadBytes(shortSong()), 1);
    // Play returns 1 here as well, so its result does not tell whether the song is running;
    // stopped does.
    EXPECT_EQ(seqPlay(f.seq, 1), 1);
    EXPECT_EQ(f.seq->stopped, 1);
    EXPECT_EQ(manualTimerStep(), 0);
    EXPECT_NE(f.seq->midiOut, 0u);  // the device stays open until stop
    EXPECT_EQ(seqStop(f.seq), 1);
    EXPECT_EQ(midiCalls().back(), "close");
}

TEST(MusicPlayback, WithoutATimerAtATempoEventTheSongHalts) {
    SequencerFixture f;
    // The first creation, by play, succeeds. The second is the one that the tempo event asks for
    // inside the first callback.
    scripted::timerScript.failCreateAt = 2;
    ASSERT_EQ(f.loadBytes(smf({cat({tempo(500000), note(0, 0x90, 0x3C, 0x64), endOfTrack(100)})})), 1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    manualTimerStep();
    EXPECT_EQ(f.seq->stopped, 1);
    // The old timer was killed and no new one came, so no further callback can close the device;
    // that is left to seqStop.
    EXPECT_EQ(scripted::manualLiveTimers(), 0);
    EXPECT_EQ(sentHex().back(), "90 3C 64");  // the rest of that callback still ran
    EXPECT_NE(f.seq->midiOut, 0u);
    EXPECT_EQ(seqStop(f.seq), 1);
    EXPECT_EQ(midiCalls().back(), "close");
}

TEST(MusicPlayback, SystemExclusiveAndEscapeEvents) {
    SequencerFixture f;
    Bytes escape = {0x00, 0xF7, 0x03, 0x01, 0x02, 0x03};
    // Stopping after the declared two bytes would leave 42 to be read as a delta time and F7 as
    // the next status, and the note behind would be lost.
    Bytes exclusive = {0x00, 0xF0, 0x02, 0x41, 0x10, 0x42, 0xF7};  // declared length 2, runs through its F7
    ASSERT_EQ(f.loadBytes(smf({cat({escape, exclusive, note(0, 0x90, 0x3C, 0x64), endOfTrack(100)})})), 1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    f.clearRecord();
    manualTimerStep();
    // The F0 or F7 status byte goes out in front of the data, and the length byte is left out.
    EXPECT_EQ(midiCalls(), (Lines{"prepare", "long F7 01 02 03", "prepare", "long F0 41 10 42 F7", "short 90 3C 64"}));
}

TEST(MusicPlayback, LongMessagesThatDoNotFitTheBufferAreDropped) {
    auto escapeOf = [](uint32_t n) {
        // The length is written as a two-byte variable-length quantity, which holds up to 16383:
        // 1023 becomes 87 7F and 1024 becomes 88 00.
        Bytes event = {0x00, 0xF7, (uint8_t)(0x80 | (n >> 7)), (uint8_t)(n & 0x7F)};
        event.insert(event.end(), n, 0x11);
        return event;
    };
    Bytes longExclusive = {0x00, 0xF0, 0x00};
    longExclusive.insert(longExclusive.end(), 1100, 0x22);
    longExclusive.push_back(0xF7);
    SequencerFixture f;
    // With its status byte the second escape needs 1025 bytes, one more than the buffer holds, and
    // the exclusive needs 1102. Both must still be read to their end, or the note after them would
    // not be found.
    ASSERT_EQ(f.loadBytes(smf({cat({escapeOf(1023), escapeOf(1024), longExclusive, note(0, 0x90, 0x3C, 0x64),
                                    endOfTrack(100)})})),
              1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    f.clearRecord();
    manualTimerStep();
    std::vector<scripted::MidiCall> sent = scripted::sentMessages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes.size(), 1024u);  // F7 and 1023 bytes: exactly the buffer
    EXPECT_EQ(hex(sent[1].bytes), "90 3C 64");
}

TEST(MusicPlayback, MetaEventsSendNothing) {
    SequencerFixture f;
    // Each event has to be skipped by its own declared length. The note behind them goes out
    // correctly only if all five lengths were followed.
    Bytes metas = {0x00, 0xFF, 0x01, 0x05, 'h', 'e', 'l', 'l', 'o',       // text
                   0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,       // time signature
                   0x00, 0xFF, 0x59, 0x02, 0x00, 0x00,                   // key signature
                   0x00, 0xFF, 0x54, 0x05, 0x60, 0x00, 0x00, 0x00, 0x00, // time-code offset
                   0x00, 0xFF, 0x7F, 0x03, 0x00, 0x00, 0x41};            // sequencer specific
    ASSERT_EQ(f.loadBytes(smf({cat({metas, note(0, 0x90, 0x3C, 0x64), endOfTrack(100)})})), 1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    f.clearRecord();
    manualTimerStep();
    EXPECT_EQ(sentHex(), (Lines{"90 3C 64"}));
}

TEST(MusicPlayback, RunningStatusAfterAMetaEventIsTheMetaStatus) {
    SequencerFixture f;
    // After the text event the bytes 06 00 are read as a marker of length 0,
    // not as a note on of key 6.
    Bytes simple = cat({note(0, 0x90, 0x3C, 0x64), {0x00, 0xFF, 0x01, 0x00}, {0x00, 0x06, 0x00},
                        note(0, 0x90, 0x40, 0x64), endOfTrack(100)});
    ASSERT_EQ(f.loadBytes(smf({simple})), 1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    f.clearRecord();
    manualTimerStep();
    EXPECT_EQ(sentHex(), (Lines{"90 3C 64", "90 40 64"}));
    // The note on after the marker set this status. The end of track, another meta event, is due
    // at internal tick 400 and has not been read in the first callback of 58 ticks.
    EXPECT_EQ(f.seq->tracks[0].runningStatus, 0x90);
}

TEST(MusicPlayback, EventsAfterAnEarlyEndOfTrackGoOutOnlyInTheSameTick) {
    SequencerFixture f;
    // The last note is due at tick 16, inside the same callback of 58 ticks. Its absence shows
    // that an ended track is left out from the next tick on, not from the next callback.
    Bytes track = cat({note(0, 0x90, 0x3C, 0x64), endOfTrack(), note(0, 0x90, 0x3E, 0x64), note(16, 0x90, 0x40, 0x64),
                       endOfTrack()});
    ASSERT_EQ(f.loadBytes(smf({track}, kOneTickPerFileTick)), 1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    f.clearRecord();
    manualTimerStep();
    EXPECT_EQ(sentWithTicks(), (Lines{"0: 90 3C 64", "0: 90 3E 64"}));
    EXPECT_EQ(f.seq->tracks[0].ended, 1);
}

TEST(MusicPlayback, DamagedTracksEndWithoutSendingWhatIsCutOff) {
    struct Case {
        const char* name;
        Bytes track;
    };
    // The delta times present are 0, so the damage is met in the first tick. The stray data byte
    // has no running status to belong to and ends the track, even though a well-formed note
    // follows it.
    const Case cases[] = {
        {"note cut off", {0x00, 0x90, 0x3C}},
        {"program change cut off", {0x00, 0xC0}},
        {"exclusive without F7", {0x00, 0xF0, 0x03, 0x41, 0x10, 0x42}},
        {"escape longer than the track", {0x00, 0xF7, 0x10, 0x01}},
        {"meta longer than the track", {0x00, 0xFF, 0x01, 0x7F, 'x'}},
        {"tempo cut off", {0x00, 0xFF, 0x51, 0x03, 0x07}},
        {"data byte before any status", {0x00, 0x3C, 0x64, 0x00, 0x90, 0x3C, 0x64}},
        {"empty track", {}},
    };
    for (const Case& c : cases) {
        SequencerFixture f;
        // The second track must play on: damage ends the track it is in, not the song, and does
        // not make the load fail.
        ASSERT_EQ(f.loadBytes(smf({c.track, cat({note(0, 0x91, 0x40, 0x50), endOfTrack(100)})})), 1) << c.name;
        ASSERT_EQ(seqPlay(f.seq, 1), 1);
        f.clearRecord();
        manualTimerStep();
        EXPECT_EQ(sentHex(), (Lines{"91 40 50"})) << c.name;  // only the sound track's note
        EXPECT_EQ(f.seq->tracks[0].ended, 1) << c.name;
        // The read position may pass the end by one at most, however large a length the damaged
        // event declares.
        EXPECT_LE(f.seq->tracks[0].position, f.seq->tracks[0].length + 1) << c.name;
    }
}

TEST(MusicPlayback, ADeltaTimeCutOffEndsTheTrackWhenItFallsDue) {
    SequencerFixture f;
    // 81 has its continuation bit set, so its value 1 is shifted up by seven bits to make 128. At
    // division 480 that is 512 internal ticks.
    ASSERT_EQ(f.loadBytes(smf({{0x81}})), 1);  // 128 file ticks, then nothing
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    f.clearRecord();
    // Eight callbacks reach 464 ticks and nine reach 522, so the ninth is the one that ends the
    // track. A tenth would find every track ended and start the loop.
    for (int i = 0; i < 9; ++i) manualTimerStep();  // 512 internal ticks
    EXPECT_EQ(f.seq->tracks[0].ended, 1);
    EXPECT_TRUE(sentHex().empty());
}

TEST(MusicPlayback, LoadWhilePlayingStopsFirst) {
    SequencerFixture f;
    ASSERT_EQ(f.loadBytes(shortSong()), 1);
    ASSERT_EQ(seqPlay(f.seq, 1), 1);
    manualTimerStep();
    f.clearRecord();
    ASSERT_EQ(f.loadBytes(smf({endOfTrack(), endOfTrack()})), 1);
    Lines calls = midiCalls();
    // The same 21 calls as a plain stop, with unprepare at index 16 right after the mutes.
    ASSERT_EQ(calls.size(), 21u);
    EXPECT_EQ(calls[16], "unprepare");
    EXPECT_EQ(calls[20], "close");
    EXPECT_EQ(scripted::manualLiveTimers(), 0);
    EXPECT_EQ(f.seq->fileHeader.trackCount, 2);
    // A plain stop leaves this at 1; the load clears it again after stopping.
    EXPECT_EQ(f.seq->stopped, 0);  // Loaded: rewound, nothing running
}

TEST(MusicPlayback, DestructionStopsAndFreesEverything) {
    // No fixture here: its destructor would destroy the sequencer a second time, so its resets are
    // repeated by hand.
    scripted::reset();
    scripted::resetMusicPlatform();
    // Counted before seqCreate, so that the sequencer's own memory is part of the balance checked
    // at the end.
    int live = scripted::record.liveAllocations;
    MidiSequencer* seq = seqCreate();
    ASSERT_NE(seq, nullptr);
    Bytes image = shortSong();
    ASSERT_EQ(seqLoad(seq, image.data(), (uint32_t)image.size()), 1);
    ASSERT_EQ(seqPlay(seq, 1), 1);
    manualTimerStep();
    seqDestroy(seq);
    EXPECT_EQ(midiCalls().back(), "close");
    EXPECT_EQ(scripted::manualLiveTimers(), 0);
    EXPECT_EQ(scripted::record.liveAllocations, live);
}

TEST(MusicPlayback, MidiLogLines) {
    // This local array hides the note() helper inside this test.
    const uint8_t note[] = {0x90, 0x3C, 0x64};
    const uint8_t off[] = {0xF7};
    char line[64];
    EXPECT_EQ(scripted::formatMidiLogLine(line, sizeof line, 120, 5, note, 3), 14u);
    EXPECT_STREQ(line, "120 5 90 3C 64");
    scripted::formatMidiLogLine(line, sizeof line, 0, -1, off, 1);
    EXPECT_STREQ(line, "0 -1 F7");
    // The result works like that of snprintf: a buffer of 8 takes seven characters and the
    // terminator, while the return value is the 14 characters of the whole line.
    EXPECT_EQ(scripted::formatMidiLogLine(line, 8, 120, 5, note, 3), 14u);  // cut to fit, full length reported
    EXPECT_STREQ(line, "120 5 9");
    // The values after the bytes are 30 ms, tick 58 and callback 3. The line shows the time and
    // the tick but not the callback.
    scripted::MidiCall call{scripted::MidiCallShort, {0xC0, 0x05}, 30, 58, 3};
    EXPECT_EQ(scripted::midiLogLine(call), "30 58 C0 05");
}

}  // namespace
