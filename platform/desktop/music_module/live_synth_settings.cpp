#include "platform/desktop/music_module/live_synth_settings.h"

#include <fluidsynth.h>

namespace {

// FluidSynth keeps 256 voices by default, some 10 kB each with their room in
// its event queue. The carol sounds 100 at most at once (releases included),
// so 128 take no voice from a sounding note.
constexpr int kPolyphony = 128;

}  // namespace

void setLiveSynthSettings(fluid_settings_t* settings) {
    // Only the samples of the instruments the song selects are read, when it
    // selects them: 5.7 MB less of the font in memory. The sound differs from
    // the recorder's, which reads them all, by some -110 dB RMS (interpolation
    // at sample edges).
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
}
