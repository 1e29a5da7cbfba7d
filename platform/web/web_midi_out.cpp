// The page's MIDI messages go to its script with the page time they were sent
// at and their song tick, so the synthesizer can place them on the audio
// clock and a test can log them as the recorder does.
#include "platform/common/headless/stepped_midi_out.h"
#include "platform/web/web_platform.h"

#include <emscripten.h>

namespace {

void toScript(int64_t ms, int64_t tick, uint32_t shortMessage, const uint8_t* bytes, uint32_t count) {
    (void)shortMessage;
    EM_ASM({ Module.snowlarkMidi($0, $1, HEAPU8.slice($2, $2 + $3)); }, (double)ms, (double)tick, bytes, count);
}

void resetScript() { EM_ASM({ Module.snowlarkMidiReset(); }); }

const stepped::MidiSink kScript = {toScript, resetScript};

}  // namespace

namespace web {

void sendMidiToPage(stepped::TickReader tickReader) { stepped::setMidiSink(&kScript, tickReader); }

}  // namespace web
