/*
 * Stands in for a MIDI device: a message accepted on the open handle goes at once to the
 * registered sink, stamped with the stepped time and, inside a timer callback, the reader's tick.
 * One open is allowed at a time, and the other calls refuse a handle that is not the open one.
 * With no sink set, messages are dropped yet still report success.
 */
#include "platform/common/headless/stepped_midi_out.h"

#include "platform/common/headless/stepped_time.h"
#include "platform/common/midi_header_checks.h"
#include "platform/midi_out.h"

namespace {

constexpr MidiOutHandle kDevice = 0x4D53;

MidiOutHandle gOpen = 0;
const stepped::MidiSink* gSink = nullptr;
stepped::TickReader gTickReader = nullptr;

// Tests for 0 too, because gOpen is 0 while nothing is open.
int isOpen(MidiOutHandle handle) { return handle && handle == gOpen; }

void send(uint32_t shortMessage, const uint8_t* bytes, uint32_t count) {
    if (!gSink) return;
    stepped::CallbackContext running = stepped::currentCallback();
    // -1 stands for no tick: sent outside a callback, or no reader set.
    int64_t tick = (running.inCallback && gTickReader) ? gTickReader(running.user) : -1;
    gSink->send(stepped::nowMs(), tick, shortMessage, bytes, count);
}

}  // namespace

namespace stepped {

void setMidiSink(const MidiSink* sink, TickReader tickReader) {
    gSink = sink;
    gTickReader = tickReader;
}

}  // namespace stepped

uint32_t platMidiOutOpen(MidiOutHandle* handle) {
    *handle = 0;
    if (gOpen) return MidiErrorGeneric;
    gOpen = kDevice;
    *handle = gOpen;
    return MidiOk;
}

uint32_t platMidiOutShortMsg(MidiOutHandle handle, uint32_t message) {
    if (!isOpen(handle)) return MidiErrorBadHandle;
    uint8_t bytes[3];
    send(message, bytes, (uint32_t)shortMessageBytes(message, bytes));
    return MidiOk;
}

uint32_t platMidiOutPrepareHeader(MidiOutHandle handle, MidiHeader* header) {
    if (!isOpen(handle)) return MidiErrorBadHandle;
    return midiHeaderPrepare(header);
}

uint32_t platMidiOutUnprepareHeader(MidiOutHandle handle, MidiHeader* header) {
    if (!isOpen(handle)) return MidiErrorBadHandle;
    return midiHeaderUnprepare(header);
}

uint32_t platMidiOutLongMsg(MidiOutHandle handle, MidiHeader* header) {
    if (!isOpen(handle)) return MidiErrorBadHandle;
    if (uint32_t refused = midiHeaderSendable(header)) return refused;
    // The sink gets the header's own buffer, uncopied; 0 fills the short message's place.
    send(0, header->data, header->bufferLength);
    return MidiOk;
}

uint32_t platMidiOutReset(MidiOutHandle handle) {
    if (!isOpen(handle)) return MidiErrorBadHandle;
    if (gSink) gSink->reset();
    return MidiOk;
}

uint32_t platMidiOutClose(MidiOutHandle handle) {
    if (!isOpen(handle)) return MidiErrorBadHandle;
    gOpen = 0;
    return MidiOk;
}
