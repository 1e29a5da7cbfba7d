// The song compiled into the program (raw resource 400): a Standard MIDI File
// of format 1 with ten tracks at division 480, read here by a checker of its
// own that is independent of the sequencer. The checker is shown to catch each
// fault on a small image before it passes the shipped song.
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kSongId = 400;
constexpr uint16_t kTracks = 10;
// Ticks in a quarter note, so a bar of four quarters is 4 * 480 = 1920 ticks.
constexpr uint16_t kDivision = 480;

// Joins n bytes, highest first: 09 27 C0 gives 0x0927C0 = 600000. More than four bytes would push
// the first ones out of the 32 bits, and the caller must already know that n bytes can be read.
uint32_t bigEndian(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

// Reads a track's events and checks them; returns "" or the first fault.
struct TrackReport {
    uint32_t endTick = 0;
    uint32_t openingTempo = 0;  // microseconds a quarter note; 0 = none at time 0
    int volumeAtStart = -1;     // controller 7 value before the first note; -1 = none
    bool programAtStart = false;
    // Stays at 1920 ticks, four quarters, when the track has no time signature at time 0.
    uint32_t bar = 4 * kDivision;  // from a time signature at time 0
    int notes = 0;
};

// Walks the chunk with pos, which never passes length, and leaves the loop only by returning. Each
// turn uses up at least the delta byte, so the loop ends on bad data too: a track without an
// end-of-track event fails when the next delta finds no bytes. The report's end time is filled in
// only at a correct end of track.
std::string readTrack(const uint8_t* data, uint32_t length, int index, TrackReport* report) {
    const std::string where = "track " + std::to_string(index) + ": ";
    uint32_t pos = 0;
    uint32_t tick = 0;
    uint8_t running = 0;     // channel status for running status; 0 = none
    int sounding[16][128] = {};
    bool noteSeen = false;
    // Decodes a variable-length number: seven bits a byte, high bit set while more follow. 83 60
    // gives 3 * 128 + 96 = 480. It fails at the end of the chunk or when a fourth byte still asks
    // for more, and leaves *out unset then, so callers must test the result first.
    auto varLen = [&](uint32_t* out) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos >= length) return false;
            uint8_t b = data[pos++];
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) {
                *out = v;
                return true;
            }
        }
        return false;
    };
    while (true) {
        uint32_t delta;
        if (!varLen(&delta)) return where + "delta time runs past the chunk";
        tick += delta;
        if (pos >= length) return where + "event runs past the chunk";
        uint8_t status = data[pos];
        // The byte is looked at before it is consumed. Under running status pos stays on it, so it
        // is read again below as the first data byte.
        if (status < 0x80) {
            // After a meta or system exclusive event the player reads a data
            // byte as part of another event of that kind, so only channel
            // messages may be followed by running status.
            if (!running) return where + "data byte where a status byte is due";
            status = running;
        } else {
            ++pos;
        }
        if (status == 0xFF) {
            running = 0;
            if (pos >= length) return where + "meta event runs past the chunk";
            uint8_t type = data[pos++];
            uint32_t n;
            // The length must be decoded first, since that moves pos. Comparing with length - pos
            // cannot wrap because pos is at most length, while pos + n could overflow for a huge
            // n.
            if (!varLen(&n) || n > length - pos) return where + "meta event runs past the chunk";
            const uint8_t* body = data + pos;
            pos += n;
            if (type == 0x2F) {
                // pos is already behind the event here, so any byte left in the chunk shows up as
                // pos != length.
                if (n != 0 || pos != length) return where + "end of track is not the last event";
                for (int ch = 0; ch < 16; ++ch)
                    for (int key = 0; key < 128; ++key)
                        if (sounding[ch][key]) return where + "note still sounding at the end of the track";
                report->endTick = tick;
                return "";
            }
            if (type == 0x51) {
                if (n != 3 || bigEndian(body, 3) == 0) return where + "malformed set-tempo event";
                // Tempo events elsewhere are checked for form but not recorded. With several at
                // time 0 in track 0, the last one counts.
                if (tick == 0 && index == 0) report->openingTempo = bigEndian(body, 3);
            }
            // The second byte is the power of two of the denominator: 4/4 is stored as 4, 2 and
            // gives 1920 * 4 >> 2 = 1920; 6/8 is stored as 6, 3 and gives 1920 * 6 >> 3 = 1440.
            // 1920 is 15 * 128, so shifts up to 7 lose no ticks.
            if (type == 0x58 && tick == 0 && n == 4 && body[1] < 8)
                report->bar = kDivision * 4 * body[0] >> body[1];
            // Other meta events, such as names, are stepped over by their length alone.
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            running = 0;
            uint32_t n;
            if (!varLen(&n) || n > length - pos) return where + "system exclusive runs past the chunk";
            pos += n;
            continue;
        }
        const uint8_t kind = status & 0xF0;
        const int channel = status & 0x0F;
        // Program change and channel pressure carry one data byte; the other channel messages
        // carry two.
        const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (length - pos < (uint32_t)dataBytes) return where + "channel message runs past the chunk";
        const uint8_t a = data[pos];
        // A missing second byte reads as 0, which passes the range check below.
        const uint8_t b = dataBytes == 2 ? data[pos + 1] : 0;
        if (a > 0x7F || b > 0x7F) return where + "data byte out of range";
        pos += dataBytes;
        running = status;
        // Being at time 0 is not enough: a volume placed behind the track's first note would come
        // too late for that note, so noteSeen shuts it out. The program change below follows the
        // same rule.
        if (kind == 0xB0 && a == 7 && tick == 0 && !noteSeen) report->volumeAtStart = b;
        if (kind == 0xC0 && tick == 0 && !noteSeen) report->programAtStart = true;
        // A note-on with velocity 0 is a note-off, so it falls through to the branch below. A
        // note-off for a silent key is accepted and changes nothing.
        if (kind == 0x90 && b > 0) {
            if (sounding[channel][a]) return where + "note started again while it sounds";
            sounding[channel][a] = 1;
            noteSeen = true;
            report->notes += 1;
        } else if (kind == 0x80 || kind == 0x90) {
            sounding[channel][a] = 0;
        }
    }
}

// Checks a whole song image; returns "" or the first fault found.
std::string songFault(const uint8_t* image, uint32_t size, std::vector<TrackReport>* out = nullptr) {
    // The size test comes first so that the header reads below, up to byte 13, stay inside the
    // image.
    if (size < 14 || bigEndian(image, 4) != 0x4D546864 /* MThd */) return "no header chunk";
    if (bigEndian(image + 4, 4) != 6) return "header length is not 6";
    if (bigEndian(image + 8, 2) != 1) return "format is not 1";
    if (bigEndian(image + 10, 2) != kTracks) return "track count is not 10";
    if (bigEndian(image + 12, 2) != kDivision) return "division is not 480";
    std::vector<TrackReport> reports(kTracks);
    uint32_t offset = 14;
    for (int i = 0; i < kTracks; ++i) {
        // offset starts at 14 and moves on only by lengths already checked, so it never exceeds
        // size and the subtraction cannot wrap. Passing this test also makes the further - 8 in
        // the length check valid.
        if (size - offset < 8) return "track " + std::to_string(i) + ": chunk header past the end";
        if (bigEndian(image + offset, 4) != 0x4D54726B /* MTrk */) return "track " + std::to_string(i) + ": not MTrk";
        const uint32_t length = bigEndian(image + offset + 4, 4);
        if (length > size - offset - 8) return "track " + std::to_string(i) + ": chunk runs past the end";
        std::string fault = readTrack(image + offset + 8, length, i, &reports[i]);
        if (!fault.empty()) return fault;
        offset += 8 + length;
    }
    if (offset != size) return "bytes after the last track";
    // Handed out once the chunks have been read, before the musical checks. A caller can therefore
    // get reports along with a fault, or an untouched vector if reading failed earlier.
    if (out) *out = reports;
    if (!reports[0].openingTempo) return "no set-tempo event at time 0 in track 0";
    int notes = 0;
    // Starts at 1 because track 0 carries the tempo and needs no volume or program. Notes in track
    // 0 are not counted.
    for (int i = 1; i < kTracks; ++i) {
        const std::string where = "track " + std::to_string(i) + ": ";
        if (reports[i].volumeAtStart < 0) return where + "no channel volume at time 0";
        if (!reports[i].programAtStart) return where + "no program change at time 0";
        notes += reports[i].notes;
    }
    if (notes == 0) return "no notes";
    // The player starts over once every track has ended: all end together, on a bar line.
    for (int i = 1; i < kTracks; ++i)
        if (reports[i].endTick != reports[0].endTick) return "tracks end at different times";
    // An end time of 0 needs its own test, since 0 is a multiple of the bar. For example, 2400 %
    // 1920 leaves 480 and is refused. The bar length comes from track 0.
    if (reports[0].endTick == 0 || reports[0].endTick % reports[0].bar) return "the song does not end on a bar line";
    return "";
}

// ---- small images, each with one fault ----

void put16(Bytes& out, uint16_t v) {
    out.push_back((uint8_t)(v >> 8));
    out.push_back((uint8_t)v);
}
void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((uint8_t)(v >> shift));
}

// Each value but None names one defect that songWith plants.
enum Fault {
    None, Format0, NineTracks, Division96, ChunkTooLong, TrailingBytes, NoTempo, NoVolume, NoProgram,
    VolumeAfterNote, HangingNote, NoteRestarted, RunningStatusAfterMeta, EventAfterEnd, UnevenEnd, OffBar,
};

// Builds a one-bar song with a conductor track and nine channel tracks, then spoils one thing.
// Channel ch sits in track ch + 1, which is why a defect on channel 2 is reported for track 3.
Bytes songWith(Fault fault) {
    const uint32_t bar = 4 * kDivision;
    std::vector<Bytes> tracks;
    // A 4/4 signature, then a tempo of 09 27 C0 = 600000 microseconds, or 100 beats a minute.
    Bytes conductor = {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8};
    if (fault != NoTempo) conductor.insert(conductor.end(), {0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0});
    conductor.insert(conductor.end(), {0x8F, 0x00, 0xFF, 0x2F, 0x00});  // delta 1920
    tracks.push_back(conductor);
    for (uint8_t ch = 0; ch < 9; ++ch) {
        // This name event is five bytes long, which the erase below relies on. It also clears
        // running status just before the channel messages.
        Bytes t = {0x00, 0xFF, 0x03, 0x01, 'x'};
        if (fault == RunningStatusAfterMeta && ch == 4) {
            t.insert(t.end(), {0x00, 7, 100, 0x00, 0xC4, 0x10});  // B4 left out after the name
        } else {
            if (fault != NoVolume || ch != 2) t.insert(t.end(), {0x00, (uint8_t)(0xB0 | ch), 7, 100});
            if (fault != NoProgram || ch != 3) t.insert(t.end(), {0x00, (uint8_t)(0xC0 | ch), 0});
        }
        t.insert(t.end(), {0x00, (uint8_t)(0x90 | ch), 60, 90});
        if (fault == VolumeAfterNote && ch == 5) {
            // Bytes 5 to 8 are the controller event, right behind the five-byte name. Both it and
            // the note stay at time 0, so only their order is wrong.
            t.erase(t.begin() + 5, t.begin() + 9);  // controller 7 moved behind the first note
            t.insert(t.end(), {0x00, (uint8_t)(0xB0 | ch), 7, 100});
        }
        if (fault == NoteRestarted && ch == 6) t.insert(t.end(), {0x60, (uint8_t)(0x90 | ch), 60, 90});
        if (fault != HangingNote || ch != 7) t.insert(t.end(), {0x83, 0x60, (uint8_t)(0x80 | ch), 60, 0});
        // Fills the track up to the bar line: 480 ticks of note plus 1440 of rest make 1920. A
        // restarted note comes 0x60 = 96 ticks in, so its rest shrinks to 1344 and the end does
        // not move.
        uint32_t rest = bar - 480 - (fault == NoteRestarted && ch == 6 ? 0x60 : 0);
        if (fault == HangingNote && ch == 7) rest = bar;
        if (fault == UnevenEnd && ch == 8) rest += 480;
        if (fault == OffBar) rest += 480;
        // Writes rest as a two-byte delta, which holds values up to 16383: 1440 becomes 8B 20. The
        // largest rest used here is 1920.
        t.insert(t.end(), {(uint8_t)(0x80 | rest >> 7), (uint8_t)(rest & 0x7F), 0xFF, 0x2F, 0x00});
        if (fault == EventAfterEnd && ch == 1) t.insert(t.end(), {0x00, 0xB1, 7, 90});
        tracks.push_back(t);
    }
    // Counted from the back, bytes 5 and 4 are the delta of the final event. 92 60 is 18 * 128 +
    // 96 = 2400, matching 480 + 1920 in the channel tracks, so the tracks still end together.
    if (fault == OffBar) tracks[0][tracks[0].size() - 5] = 0x92;  // conductor ends with the others: 2400
    if (fault == OffBar) tracks[0][tracks[0].size() - 4] = 0x60;
    if (fault == NineTracks) tracks.pop_back();

    Bytes out = {'M', 'T', 'h', 'd'};
    put32(out, 6);
    put16(out, fault == Format0 ? 0 : 1);
    put16(out, (uint16_t)tracks.size());
    put16(out, fault == Division96 ? 96 : kDivision);
    for (size_t i = 0; i < tracks.size(); ++i) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // The extra byte is claimed for the last track, where nothing follows. In an earlier track
        // it would swallow the M of the next chunk instead.
        put32(out, (uint32_t)tracks[i].size() + (fault == ChunkTooLong && i == 9 ? 1 : 0));
        out.insert(out.end(), tracks[i].begin(), tracks[i].end());
    }
    if (fault == TrailingBytes) out.insert(out.end(), {0, 0});
    return out;
}

// The expected texts are exact, so a case passes only if its own check fires and no earlier one
// does. The None case shows that the unspoiled image triggers none of them.
TEST(ResourcesSong, CheckerCatchesEachFault) {
    struct Case {
        Fault fault;
        const char* expected;
    };
    const Case cases[] = {
        {None, ""},
        {Format0, "format is not 1"},
        {NineTracks, "track count is not 10"},
        {Division96, "division is not 480"},
        {ChunkTooLong, "track 9: chunk runs past the end"},
        {TrailingBytes, "bytes after the last track"},
        {NoTempo, "no set-tempo event at time 0 in track 0"},
        {NoVolume, "track 3: no channel volume at time 0"},
        {NoProgram, "track 4: no program change at time 0"},
        {VolumeAfterNote, "track 6: no channel volume at time 0"},
        {HangingNote, "track 8: note still sounding at the end of the track"},
        {NoteRestarted, "track 7: note started again while it sounds"},
        {RunningStatusAfterMeta, "track 5: data byte where a status byte is due"},
        {EventAfterEnd, "track 2: end of track is not the last event"},
        {UnevenEnd, "tracks end at different times"},
        {OffBar, "the song does not end on a bar line"},
    };
    for (const Case& c : cases) {
        Bytes image = songWith(c.fault);
        EXPECT_EQ(songFault(image.data(), (uint32_t)image.size()), c.expected) << "fault " << c.fault;
    }
}

TEST(ResourcesSong, ShippedSongPassesEveryCheck) {
    const uint8_t* song = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(platFindResource(ResourceRcdata, kSongId, &song, &size), 1);
    EXPECT_EQ(songFault(song, size), "");
}

TEST(ResourcesSong, ShippedSongKeepsItsTempoAndSoundsEveryPart) {
    const uint8_t* song = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(platFindResource(ResourceRcdata, kSongId, &song, &size), 1);
    std::vector<TrackReport> reports;
    // Has to stop the test on a fault: the vector may still be empty then, and reports[0] below
    // would be out of range.
    ASSERT_EQ(songFault(song, size, &reports), "");
    // The player counts 1920 ticks a quarter note and advances a whole number
    // of them every 10 ms: a tempo of 8/25 of a whole number of ticks a step
    // (100 beats a minute is 32 ticks) is heard exactly as written.
    const uint32_t micros = reports[0].openingTempo;
    EXPECT_EQ(60000000 % micros, 0u) << micros << " us is not a whole number of beats a minute";
    // Follows from 1920 ticks * beats / 6000 steps a minute = beats * 8 / 25. At 100 beats, 800 %
    // 25 is 0; at 120, 960 % 25 is 10, because 38.4 ticks a step cannot be whole.
    EXPECT_EQ(60000000 / micros * 8 % 25, 0u) << 60000000 / micros << " beats a minute drift in 10 ms steps";
    for (int i = 1; i < kTracks; ++i) {
        // Stricter than songFault, which accepts a starting volume of 0 and asks only for some
        // note in the whole song.
        EXPECT_GT(reports[i].volumeAtStart, 0) << "track " << i << " is silenced";
        EXPECT_GT(reports[i].notes, 0) << "track " << i << " plays nothing";
    }
}

}  // namespace
