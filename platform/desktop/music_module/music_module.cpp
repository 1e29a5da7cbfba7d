// The synthesizer inside the process, played on the sound device: on a
// PulseAudio stream of our own where a server runs, else through FluidSynth's
// ALSA driver. Opening fails when neither opens, which leaves the music
// silent on a machine without sound.
#include "platform/desktop/music_module/music_module.h"

#include "platform/common/fluid_gm_synth.h"
#include "platform/desktop/music_module/font_on_demand.h"
#include "platform/desktop/music_module/live_synth_settings.h"
#include "platform/desktop/music_module/pulse_synth_stream.h"

#include <fluidsynth.h>

struct MusicDevice {
    fluid_settings_t* settings;
    fluid_synth_t* synth;
    FontOnDemand font;
    PulseSynthStream* stream;  // or else a FluidSynth driver
    fluid_audio_driver_t* driver;
};

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kPeriodFrames = 512;
constexpr int kPeriods = 4;

fluid_audio_driver_t* openAudioDriver(fluid_settings_t* settings, fluid_synth_t* synth, const char* rawPath) {
    if (rawPath) {
        fluid_settings_setstr(settings, "audio.driver", "file");
        fluid_settings_setstr(settings, "audio.file.name", rawPath);
        fluid_settings_setstr(settings, "audio.file.type", "raw");
        return new_fluid_audio_driver(settings, synth);
    }
    // FluidSynth's default period of 64 frames wakes the sound thread almost
    // 700 times a second, which costs far more than the synthesis itself.
    // 512 frames (11.6 ms) keeps notes within a period of their time.
    fluid_settings_setint(settings, "audio.period-size", kPeriodFrames);
    fluid_settings_setint(settings, "audio.periods", kPeriods);
    // Named explicitly: FluidSynth's own first choice would try to reach a
    // JACK server.
    fluid_settings_setstr(settings, "audio.driver", "alsa");
    return new_fluid_audio_driver(settings, synth);
}

void closeDevice(MusicDevice* device) {
    if (device->stream) pulseSynthStreamClose(device->stream);
    if (device->driver) delete_fluid_audio_driver(device->driver);
    if (device->synth) delete_fluid_synth(device->synth);
    if (device->settings) delete_fluid_settings(device->settings);
    fontOnDemandClose(&device->font);
    delete device;
}

MusicDevice* openDevice(const char* rawPath) {
    quietSoundLibraries();
    MusicDevice* device = new MusicDevice{};
    device->font.fd = -1;
    device->settings = new_fluid_settings();
    if (device->settings) setLiveSynthSettings(device->settings);
    if (device->settings) device->synth = newBareSynth(device->settings, kSampleRate);
    // Only the font's layout is read here, in a few small reads: its presets
    // are read as the song selects them, on the thread that plays the song.
    const char* fontPath = gmSoundFontPath();
    int fontOpen =
        device->synth && fontPath && fontOnDemandOpen(&device->font, device->synth, device->settings, fontPath);
    if (fontOpen && !rawPath) device->stream = pulseSynthStreamOpen(kSampleRate);
    if (fontOpen && !device->stream) device->driver = openAudioDriver(device->settings, device->synth, rawPath);
    int started = device->stream ? pulseSynthStreamStart(device->stream, device->synth, &device->font)
                                 : device->driver != nullptr;
    if (!started) {
        closeDevice(device);
        return nullptr;
    }
    return device;
}

void sendShort(MusicDevice* device, uint32_t message) {
    if (device->stream)
        pulseSynthStreamShort(device->stream, message);
    else
        fontOnDemandShort(&device->font, device->synth, message);
}

// The bytes are copied or acted on before returning, so the caller's buffer
// is free for the next message at once.
int sendLong(MusicDevice* device, const uint8_t* bytes, size_t count) {
    if (!device->stream) return synthSendLong(device->synth, bytes, count);
    int handled = synthWouldHandleLong(device->synth, bytes, count);
    pulseSynthStreamLong(device->stream, bytes, count);
    return handled;
}

void silence(MusicDevice* device) {
    if (device->stream)
        pulseSynthStreamSilence(device->stream);
    else
        synthSilenceAll(device->synth);
}

constexpr MusicModule kMusicModule = {openDevice, sendShort, sendLong, silence, closeDevice};

}  // namespace

extern "C" __attribute__((visibility("default"))) const MusicModule* snowlarkMusicModule() { return &kMusicModule; }
