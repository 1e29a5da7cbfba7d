// The recorder's MIDI messages go at once to the in-process synthesizer (which
// the loop renders in step with virtual time) and, when asked, as one line
// each to the MIDI log.
#include "platform/common/fluid_gm_synth.h"
#include "platform/common/headless/stepped_midi_out.h"
#include "platform/common/midi_log_line.h"
#include "platform/record/record_platform.h"

namespace {

fluid_synth_t* gSynth = nullptr;
FILE* gLog = nullptr;

void toSinks(int64_t ms, int64_t tick, uint32_t shortMessage, const uint8_t* bytes, uint32_t count) {
    if (gLog) {
        char line[3 * 1024 + 64];  // a long message is at most the sequencer's 1024-byte buffer
        size_t length = formatMidiLogLine(line, sizeof line, ms, tick, bytes, count);
        if (length >= sizeof line) length = sizeof line - 1;
        line[length] = '\n';
        fwrite(line, 1, length + 1, gLog);
    }
    if (!gSynth) return;
    if (shortMessage)
        synthSendShort(gSynth, shortMessage);
    else
        synthSendLong(gSynth, bytes, count);
}

void resetSynth() {
    if (gSynth) synthSilenceAll(gSynth);
}

const stepped::MidiSink kSinks = {toSinks, resetSynth};

}  // namespace

namespace record {

void setMidiSinks(fluid_synth_t* synth, FILE* log, stepped::TickReader tickReader) {
    gSynth = synth;
    gLog = log;
    stepped::setMidiSink(&kSinks, tickReader);
}

}  // namespace record
