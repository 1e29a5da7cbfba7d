// The MIDI output of a platform on stepped time (the recorder, the page): one
// device open at a time, and every message handed at once to the platform's
// sink with the time it was sent (the deadline of the timer callback that sent
// it) and its song tick, for a synthesizer and a MIDI log.
#pragma once
#include <cstdint>

namespace stepped {

// Reads the song tick from the user value of the running timer callback.
using TickReader = int64_t (*)(uintptr_t user);

struct MidiSink {
    // A message's bytes. tick is -1 for one sent outside a timer callback (GM
    // System On, a stop's mutes) or without a tick reader. shortMessage is the
    // packed message as the scene sent it, 0 for a long one.
    void (*send)(int64_t ms, int64_t tick, uint32_t shortMessage, const uint8_t* bytes, uint32_t count);
    // Every note silenced.
    void (*reset)();
};

// Where messages go from now on; a null sink drops them.
void setMidiSink(const MidiSink* sink, TickReader tickReader);

}  // namespace stepped
