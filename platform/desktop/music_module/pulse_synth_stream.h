// A FluidSynth synthesizer played on a PulseAudio stream of our own: a deep
// device buffer filled in large chunks, so that the sound thread wakes some
// twenty times a second, and the chunks rendered in small blocks with each
// MIDI message placed on the block where its arrival time falls, so that the
// notes keep their timing.
#pragma once
#include <cstddef>
#include <cstdint>

typedef struct _fluid_synth_t fluid_synth_t;
struct FontOnDemand;
struct PulseSynthStream;

// Connects to the PulseAudio server: nullptr when there is none. Nothing is
// played until pulseSynthStreamStart.
PulseSynthStream* pulseSynthStreamOpen(double sampleRate);
// Starts the sound thread on the synth and its font, which must outlive the
// stream: 1 done. The thread reads the font's presets as the song selects
// them.
int pulseSynthStreamStart(PulseSynthStream* stream, fluid_synth_t* synth, FontOnDemand* font);
// Stops the thread and disconnects; what is still buffered is dropped.
void pulseSynthStreamClose(PulseSynthStream* stream);

// Queue a message for the block its arrival time falls in. Long messages
// beyond the queue's size are played at once.
void pulseSynthStreamShort(PulseSynthStream* stream, uint32_t message);
void pulseSynthStreamLong(PulseSynthStream* stream, const uint8_t* bytes, size_t count);
void pulseSynthStreamSilence(PulseSynthStream* stream);
