// The page's MIDI output: every message goes to the page's script with the
// page time it was sent at (the deadline of the timer callback that sent it)
// and the song tick, so the synthesizer can place it on the audio clock and a
// test can log it as the recorder does. One device can be open at a time.
#include "platform/common/midi_header_checks.h"
#include "platform/midi_out.h"
#include "platform/web/web_platform.h"

#include <emscripten.h>

namespace {

constexpr MidiOutHandle kDevice = 0x4D57;

MidiOutHandle gOpen = 0;
web::TickReader gTickReader = nullptr;

int isOpen(MidiOutHandle handle) { return handle && handle == gOpen; }

// Messages sent outside a timer callback (GM System On, a stop's mutes) have
// no song tick.
void send(const uint8_t* bytes, uint32_t count) {
    web::CallbackContext running = web::currentCallback();
    double tick = (running.inCallback && gTickReader) ? (double)gTickReader(running.user) : -1.0;
    EM_ASM({ Module.snowlarkMidi($0, $1, HEAPU8.slice($2, $2 + $3)); }, (double)web::nowMs(), tick, bytes, count);
}

}  // namespace

namespace web {

void setTickReader(TickReader reader) { gTickReader = reader; }

}  // namespace web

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
    send(bytes, (uint32_t)shortMessageBytes(message, bytes));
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
    send(header->data, header->bufferLength);
    return MidiOk;
}

uint32_t platMidiOutReset(MidiOutHandle handle) {
    if (!isOpen(handle)) return MidiErrorBadHandle;
    EM_ASM({ Module.snowlarkMidiReset(); });
    return MidiOk;
}

uint32_t platMidiOutClose(MidiOutHandle handle) {
    if (!isOpen(handle)) return MidiErrorBadHandle;
    gOpen = 0;
    return MidiOk;
}
