// MIDI messages kept with the time they were sent, for a sound thread that
// renders ahead of the device in large chunks: each message is played on the
// stream frame that matches its arrival, so that notes keep their spacing
// however large the chunks are.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>

enum TimedMidiKind : uint8_t { TimedMidiShort, TimedMidiLong, TimedMidiSilence };

// The longest system exclusive that waits in the queue; longer ones are
// played at once by the sender.
constexpr size_t kTimedMidiLongestBytes = 128;
constexpr size_t kTimedMidiSlots = 512;

struct TimedMidi {
    int64_t arrivalNs;
    TimedMidiKind kind;
    uint32_t message;  // TimedMidiShort: the packed short message
    uint16_t length;   // TimedMidiLong: bytes used in `bytes`
    uint8_t bytes[kTimedMidiLongestBytes];
};

// First in, first out, filled by the MIDI calls, emptied by the sound thread.
struct TimedMidiQueue {
    std::mutex mutex;
    TimedMidi slots[kTimedMidiSlots];
    size_t first = 0;
    size_t count = 0;
};

// 1 queued, 0 full (the message is dropped).
int timedMidiPush(TimedMidiQueue* queue, const TimedMidi& message);
// Takes the oldest message into *out when it arrived before beforeNs: 1 taken, 0 none.
int timedMidiPopBefore(TimedMidiQueue* queue, int64_t beforeNs, TimedMidi* out);
// The arrival time of the oldest message into *arrivalNs: 1, or 0 when empty.
int timedMidiOldest(TimedMidiQueue* queue, int64_t* arrivalNs);

// Maps arrival times to stream frames: frame = (arrival - origin) * rate.
struct StreamClock {
    double framesPerSecond;
    // What the device takes before the writer first waits: the first chunks
    // are rendered back to back, as soon as the stream opens.
    int64_t bufferFrames;
    int anchored;
    int64_t originNs;
    int64_t lastChunkNs;
};

// Called as frames [firstFrame, firstFrame + frames) are about to be
// rendered at nowNs. Moves the origin back so that nothing arriving from now
// on belongs in this chunk (it would have to be played late), and otherwise
// lets it creep forward slowly, so that a device clock slower than ours or a
// stall of the device does not make the delay grow for good. The first time,
// messages already waiting (sent while the sound thread was still getting
// ready) start the stream, so that they keep their spacing: oldestWaitingNs
// is the oldest one's arrival, or INT64_MAX when none waits.
void streamClockAnchor(StreamClock* clock, int64_t nowNs, int64_t firstFrame, int frames, int64_t oldestWaitingNs);
// The arrival time whose message belongs on `frame`: messages that arrived
// before it are due when that frame is rendered.
int64_t streamClockArrivalOf(const StreamClock* clock, int64_t frame);

// Where the renderer, at frame `at` (a multiple of blockFrames) with the
// messages due there played, may render up to in one go: the start of the
// block on which the oldest waiting message falls due, at least one block
// on, at most chunkEnd. Fewer, longer renders cost less than one a block.
int64_t timedMidiRenderUntil(TimedMidiQueue* queue, const StreamClock* clock, int64_t at, int blockFrames,
                             int64_t chunkEnd);
