#include "platform/desktop/music_module/live_synth_settings.h"

#include <fluidsynth.h>

void setLiveSynthSettings(fluid_settings_t* settings) {
    // Only the samples of the instruments the song selects are read, when it
    // selects them: 5.7 MB less of the font in memory. The sound differs from
    // the recorder's, which reads them all, by some -110 dB RMS (interpolation
    // at sample edges).
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
}
