// The MIDI output: one General MIDI synthesizer opened, fed short and long
// messages in the order sent, reset and closed. Shaped after the classic
// MIDI-out calls: every call returns 0 for success and a MidiResult code on
// failure; a call on a handle that is not open fails without effect.
#pragma once
#include <cstdint>

using MidiOutHandle = uintptr_t;  // 0 = none

enum MidiResult : uint32_t {
    MidiOk = 0,
    MidiErrorGeneric = 1,      // no device could be opened
    MidiErrorBadHandle = 5,    // the handle is not an open device
    MidiErrorNoMemory = 7,
    MidiErrorBadParameter = 11,
    MidiErrorUnprepared = 64,  // a long message whose header was not prepared
};

// The one header through which long messages go out: `data` points at the
// caller's buffer, `bufferLength` bytes of it are sent.
struct MidiHeader {
    uint8_t* data;
    uint32_t bufferLength;
    uint32_t flags;  // MidiHeaderPrepared while prepared
};
enum : uint32_t { MidiHeaderPrepared = 0x2 };

// Opens the default synthesizer into *handle (left 0 on failure).
uint32_t platMidiOutOpen(MidiOutHandle* handle);
// Status in bits 0-7, first data byte in 8-15, second in 16-23.
uint32_t platMidiOutShortMsg(MidiOutHandle handle, uint32_t message);
uint32_t platMidiOutPrepareHeader(MidiOutHandle handle, MidiHeader* header);
uint32_t platMidiOutUnprepareHeader(MidiOutHandle handle, MidiHeader* header);
// Sends header->bufferLength bytes of header->data as one message. The bytes
// are consumed before the call returns, so the buffer may be reused at once.
uint32_t platMidiOutLongMsg(MidiOutHandle handle, MidiHeader* header);
// Silences every sounding note on every channel.
uint32_t platMidiOutReset(MidiOutHandle handle);
uint32_t platMidiOutClose(MidiOutHandle handle);

// The bytes of a packed short message as they go out: the status and one data
// byte for program change and channel pressure (Cn, Dn), two for every other
// status. Returns the count written to bytes[0..2].
inline int shortMessageBytes(uint32_t message, uint8_t bytes[3]) {
    bytes[0] = (uint8_t)(message & 0xFF);
    bytes[1] = (uint8_t)((message >> 8) & 0xFF);
    bytes[2] = (uint8_t)((message >> 16) & 0xFF);
    uint8_t kind = bytes[0] & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
}
