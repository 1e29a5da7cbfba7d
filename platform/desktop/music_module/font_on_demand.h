// The General MIDI font read a preset at a time, when the song first selects
// it: FluidSynth's own loader reads, through file calls of ours, an image of
// the font with only that preset (sf2_preset_image.h), so the presets the
// song never plays are neither read nor kept. The synth plays what it plays
// from the whole font: before a program change, the preset the whole font's
// lookup would pick is read in, and a channel that a reset left without a
// preset (FluidSynth's own lookup finds only what is in) gets its own before
// its first note.
#pragma once
#include "platform/desktop/music_module/sf2_preset_image.h"

#include <cstdint>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

// More presets than a General MIDI song selects.
constexpr int kFontOnDemandPresets = 256;

struct FontOnDemand {
    int fd;  // the font file; -1 when none is open
    const char* path;
    Sf2Layout layout;
    uint32_t presetsIn[kFontOnDemandPresets];  // bank << 8 | program, read in or found missing
    int presetCount;
};

// Opens the font at path (which must outlive the font) for the synth, which
// must have no font in it yet: 1 done, 0 when the file is not a SoundFont 2
// that can be read so (the font is left closed).
int fontOnDemandOpen(FontOnDemand* font, fluid_synth_t* synth, fluid_settings_t* settings, const char* path);
// After the synth is deleted: its fonts read the file until then.
void fontOnDemandClose(FontOnDemand* font);
// Plays a short message as synthSendShort does, with the preset it selects
// or sounds read in first.
void fontOnDemandShort(FontOnDemand* font, fluid_synth_t* synth, uint32_t message);
