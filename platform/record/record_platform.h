// The recorder's platform: no display, no sound device and no waiting. Time is
// virtual and moves only when the recorder's loop moves it; the window is a
// record of what the scene asked for; the MIDI output feeds an in-process
// synthesizer and a log. These are the controls the recorder's loop holds.
#pragma once
#include "platform/common/headless/stepped_midi_out.h"
#include "platform/common/headless/stepped_time.h"

#include <cstdint>
#include <cstdio>

typedef struct _fluid_synth_t fluid_synth_t;

namespace record {

// The clock and the periodic timer: platform/common/headless/stepped_time.h.

// ---- what the scene reads ----
// Serves these bytes as the song resource instead of the built-in one.
void setSongResource(const uint8_t* data, uint32_t size);

// ---- the window ----
// The frame timer's period as the scene set it, 0 while none runs.
uint32_t frameTimerPeriodMs();
// The pixels of the last frame presented: the back buffer itself, bottom-up
// rows of 5-5-5 pixels. 0 when nothing was presented yet.
int presentedFrame(const uint16_t** bits, int* width, int* height);

// ---- the MIDI output ----
// Messages go to `synth` (when not null) and, one line each, to `log` (when
// not null) as "<ms> <tick> <bytes>". Either may change at any time.
void setMidiSinks(fluid_synth_t* synth, FILE* log, stepped::TickReader tickReader);

}  // namespace record
