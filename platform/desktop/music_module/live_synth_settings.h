// What the saver's own synthesizer keeps in memory, beyond the settings it
// shares with the recorder's (fluid_gm_synth.h).
#pragma once

typedef struct _fluid_hashtable_t fluid_settings_t;

// Samples read only for the presets selected, and voices for the carol.
void setLiveSynthSettings(fluid_settings_t* settings);
