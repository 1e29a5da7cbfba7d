#include "platform/common/fluid_gm_synth.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <unistd.h>

namespace {

// TimGM6mb first: 6 MB read in well under 100 ms. The system's default font
// is often FluidR3 (148 MB), which holds the saver's start for seconds.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

// The synthesizer's output gain. FluidSynth's own 0.2 leaves the carol at
// -27.5 LUFS over the whole song, well below background music's listening
// level: 0.474 (+7.5 dB) brings it to -20 LUFS with its true peak near
// -6.6 dBTP, through the sound server and in the recorder's sound alike.
constexpr double kSynthGain = 0.474;

void quietFluid(int, const char*, void*) {}
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietSoundLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    for (int level = 0; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, quietFluid, nullptr);
    snd_lib_error_set_handler(quietAlsa);
}

const char* gmSoundFontPath() {
    for (const char* path : kSoundFonts)
        if (access(path, R_OK) == 0) return path;
    return nullptr;
}

fluid_synth_t* newBareSynth(fluid_settings_t* settings, double sampleRate) {
    quietSoundLibraries();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(settings, "synth.gain", kSynthGain);
    return new_fluid_synth(settings);
}

int loadGmSoundFont(fluid_synth_t* synth) {
    const char* font = gmSoundFontPath();
    return font && fluid_synth_sfload(synth, font, 1) != FLUID_FAILED;
}

void synthSendShort(fluid_synth_t* synth, uint32_t message) {
    int status = (int)(message & 0xFF);
    int channel = status & 0x0F;
    int data1 = (int)((message >> 8) & 0x7F);
    int data2 = (int)((message >> 16) & 0x7F);
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, channel, data1); break;
    case 0x90: fluid_synth_noteon(synth, channel, data1, data2); break;  // velocity 0 is a note off
    case 0xA0: fluid_synth_key_pressure(synth, channel, data1, data2); break;
    case 0xB0: fluid_synth_cc(synth, channel, data1, data2); break;
    case 0xC0: fluid_synth_program_change(synth, channel, data1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, channel, data1); break;
    case 0xE0: fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7)); break;
    default: break;  // system common and real-time bytes make no sound
    }
}

namespace {

// FluidSynth takes system exclusive data without its framing bytes; dryRun
// only asks whether it would act on them.
int sysex(fluid_synth_t* synth, const uint8_t* bytes, size_t count, int dryRun) {
    if (count && (bytes[0] == 0xF0 || bytes[0] == 0xF7)) {
        bytes += 1;
        count -= 1;
    }
    if (count && bytes[count - 1] == 0xF7) count -= 1;
    if (count == 0) return 0;
    int handled = 0;
    fluid_synth_sysex(synth, (const char*)bytes, (int)count, nullptr, nullptr, &handled, dryRun);
    return handled;
}

}  // namespace

int synthSendLong(fluid_synth_t* synth, const uint8_t* bytes, size_t count) { return sysex(synth, bytes, count, 0); }

int synthWouldHandleLong(fluid_synth_t* synth, const uint8_t* bytes, size_t count) {
    return sysex(synth, bytes, count, 1);
}

void synthSilenceAll(fluid_synth_t* synth) { fluid_synth_all_sounds_off(synth, -1); }
