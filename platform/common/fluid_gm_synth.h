// A General MIDI synthesizer on FluidSynth, fed the saver's MIDI messages.
// Shared by the live MIDI output and offline rendering.
#pragma once
#include <cstddef>
#include <cstdint>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

// Keeps FluidSynth's and ALSA's own messages off the terminal, so that a
// machine without sound stays quiet. Idempotent.
void quietSoundLibraries();
// The sound font the saver plays with: TimGM6mb when installed, else the
// system's default General MIDI font. nullptr when neither exists.
const char* gmSoundFontPath();

// A synthesizer at sampleRate and the saver's listening level, without a font
// yet; nullptr on failure. The settings stay the caller's.
fluid_synth_t* newBareSynth(fluid_settings_t* settings, double sampleRate);
// Loads the General MIDI font into the synth: 1 done, 0 failed.
int loadGmSoundFont(fluid_synth_t* synth);

// Plays one message on the synth: a packed short message (status in the low
// byte), or a long message as it went out (F0 ... F7, or F7 and raw bytes).
// synthSendLong returns 1 when FluidSynth handled the system exclusive.
void synthSendShort(fluid_synth_t* synth, uint32_t message);
int synthSendLong(fluid_synth_t* synth, const uint8_t* bytes, size_t count);
// Whether synthSendLong would handle these bytes, without acting on them.
int synthWouldHandleLong(fluid_synth_t* synth, const uint8_t* bytes, size_t count);
// Silences every sounding note on every channel at once.
void synthSilenceAll(fluid_synth_t* synth);
