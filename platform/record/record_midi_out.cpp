// The recorder's MIDI output: every message goes at once to the in-process
// synthesizer (which the loop renders in step with virtual time) and, when
// asked, as one line to the MIDI log. One device can be open at a time.
#include "platform/common/fluid_gm_synth.h"
#include "platform/common/midi_header_checks.h"
#include "platform/common/midi_log_line.h"
#include "platform/midi_out.h"
#include "platform/record/record_platform.h"

namespace {

constexpr MidiOutHandle kDevice = 0x4D52;

MidiOutHandle gOpen = 0;
fluid_synth_t* gSynth = nullptr;
FILE* gLog = nullptr;
record::TickReader gTickReader = nullptr;

int isOpen(MidiOutHandle handle) { return handle && handle == gOpen; }

// Messages sent outside a timer callback (GM System On, a stop's mutes) have
// no song tick.
void logMessage(const uint8_t* bytes, size_t count) {
    if (!gLog) return;
    record::CallbackContext running = record::currentCallback();
    int64_t tick = (running.inCallback && gTickReader) ? gTickReader(running.user) : -1;
    char line[3 * 1024 + 64];  // a long message is at most the sequencer's 1024-byte buffer
    size_t length = formatMidiLogLine(line, sizeof line, record::nowMs(), tick, bytes, count);
    if (length >= sizeof line) length = sizeof line - 1;
    line[length] = '\n';
    fwrite(line, 1, length + 1, gLog);
}

}  // namespace

namespace record {

void setMidiSinks(fluid_synth_t* synth, FILE* log, TickReader tickReader) {
    gSynth = synth;
    gLog = log;
    gTickReader = tickReader;
}

}  // namespace record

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
    logMessage(bytes, (size_t)shortMessageBytes(message, bytes));
    if (gSynth) synthSendShort(gSynth, message);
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
    logMessage(header->data, header->bufferLength);
    if (gSynth) synthSendLong(gSynth, header->data, header->bufferLength);
    return MidiOk;
}

uint32_t platMidiOutReset(MidiOutHandle handle) {
    if (!isOpen(handle)) return MidiErrorBadHandle;
    if (gSynth) synthSilenceAll(gSynth);
    return MidiOk;
}

uint32_t platMidiOutClose(MidiOutHandle handle) {
    if (!isOpen(handle)) return MidiErrorBadHandle;
    gOpen = 0;
    return MidiOk;
}
