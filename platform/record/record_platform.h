// The recorder's platform: no display, no sound device and no waiting. Time is
// virtual and moves only when the recorder's loop moves it; the window is a
// record of what the scene asked for; the MIDI output feeds an in-process
// synthesizer and a log. These are the controls the recorder's loop holds.
#pragma once
#include <cstdint>
#include <cstdio>

typedef struct _fluid_synth_t fluid_synth_t;

namespace record {

// ---- virtual clock ----
// Wall-clock seconds at virtual time 0: what set-up seeds the snow with.
void setStartSeconds(int64_t seconds);
void setNowMs(int64_t ms);
int64_t nowMs();

// ---- what the scene reads ----
// Serves these bytes as the song resource instead of the built-in one.
void setSongResource(const uint8_t* data, uint32_t size);

// ---- the window ----
// The frame timer's period as the scene set it, 0 while none runs.
uint32_t frameTimerPeriodMs();
// The pixels of the last frame presented: the back buffer itself, bottom-up
// rows of 5-5-5 pixels. 0 when nothing was presented yet.
int presentedFrame(const uint16_t** bits, int* width, int* height);

// ---- the periodic timer on virtual time ----
// The deadline of the next callback; 0 when no timer runs.
int nextTimerDue(int64_t* dueMs);
// Moves the clock to the next deadline and runs that callback. 0 when no
// timer runs.
int runNextTimer();

// ---- the MIDI output ----
// Reads the song tick from the user value of the running timer callback.
using TickReader = int64_t (*)(uintptr_t user);
// Messages go to `synth` (when not null) and, one line each, to `log` (when
// not null) as "<ms> <tick> <bytes>". Either may change at any time.
void setMidiSinks(fluid_synth_t* synth, FILE* log, TickReader tickReader);

// The running callback, for the MIDI log.
struct CallbackContext {
    int inCallback;
    uintptr_t user;
};
CallbackContext currentCallback();

}  // namespace record
