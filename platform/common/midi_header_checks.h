// What every MIDI output checks of the one header that carries long messages:
// preparing marks it, unpreparing clears the mark, and a long message goes out
// only through a prepared header. The handle checks stay with each output.
#pragma once
#include "platform/midi_out.h"

inline uint32_t midiHeaderPrepare(MidiHeader* header) {
    header->flags |= MidiHeaderPrepared;
    return MidiOk;
}

inline uint32_t midiHeaderUnprepare(MidiHeader* header) {
    header->flags &= ~MidiHeaderPrepared;
    return MidiOk;
}

// MidiOk when the header may be sent, else the error the call returns.
inline uint32_t midiHeaderSendable(const MidiHeader* header) {
    return (header->flags & MidiHeaderPrepared) ? MidiOk : MidiErrorUnprepared;
}
