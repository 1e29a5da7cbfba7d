// The MIDI output on a FluidSynth synthesizer inside the process, played on
// the sound device: on a PulseAudio stream of our own where a server runs,
// else through FluidSynth's ALSA driver. Opening fails when neither opens,
// which leaves the music silent on a machine without sound.
#include "platform/common/fluid_gm_synth.h"
#include "platform/common/midi_header_checks.h"
#include "platform/desktop/desktop_midi.h"
#include "platform/desktop/pulse_synth_stream.h"
#include "platform/midi_out.h"

#include <fluidsynth.h>

#include <atomic>
#include <string>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kPeriodFrames = 512;
constexpr int kPeriods = 4;

struct FluidDevice {
    fluid_settings_t* settings;
    fluid_synth_t* synth;
    PulseSynthStream* stream;  // or else a FluidSynth driver
    fluid_audio_driver_t* driver;
};

std::atomic<FluidDevice*> gOpen{nullptr};
std::string gFileOutput;
std::atomic<int> gLastSysexHandled{0};

FluidDevice* deviceOf(MidiOutHandle handle) {
    FluidDevice* open = gOpen.load();
    return handle && (FluidDevice*)handle == open ? open : nullptr;
}

fluid_audio_driver_t* openAudioDriver(fluid_settings_t* settings, fluid_synth_t* synth) {
    if (!gFileOutput.empty()) {
        fluid_settings_setstr(settings, "audio.driver", "file");
        fluid_settings_setstr(settings, "audio.file.name", gFileOutput.c_str());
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

void closeDevice(FluidDevice* device) {
    if (device->stream) pulseSynthStreamClose(device->stream);
    if (device->driver) delete_fluid_audio_driver(device->driver);
    if (device->synth) delete_fluid_synth(device->synth);
    if (device->settings) delete_fluid_settings(device->settings);
    delete device;
}

}  // namespace

void desktopMidiUseFileOutput(const char* rawPath) { gFileOutput = rawPath ? rawPath : ""; }
int desktopMidiLastSysexHandled() { return gLastSysexHandled.load(); }

uint32_t platMidiOutOpen(MidiOutHandle* handle) {
    *handle = 0;
    if (gOpen.load()) return MidiErrorGeneric;
    quietSoundLibraries();
    FluidDevice* device = new FluidDevice{};
    device->settings = new_fluid_settings();
    if (device->settings) device->synth = newBareSynth(device->settings, kSampleRate);
    // The device first: a machine without sound fails here within a few
    // milliseconds, before the font is read.
    if (device->synth && gFileOutput.empty()) device->stream = pulseSynthStreamOpen(kSampleRate);
    if (device->synth && !device->stream) device->driver = openAudioDriver(device->settings, device->synth);
    // On our own stream the font is read by the sound thread, after the
    // saver's first frame; FluidSynth's driver plays from the start, so there
    // it is read here.
    int started = device->stream
                      ? gmSoundFontPath() && pulseSynthStreamStart(device->stream, device->synth, loadGmSoundFont)
                      : device->driver && loadGmSoundFont(device->synth);
    if (!started) {
        closeDevice(device);
        return MidiErrorGeneric;
    }
    gOpen.store(device);
    *handle = (MidiOutHandle)device;
    return MidiOk;
}

uint32_t platMidiOutShortMsg(MidiOutHandle handle, uint32_t message) {
    FluidDevice* device = deviceOf(handle);
    if (!device) return MidiErrorBadHandle;
    if (device->stream)
        pulseSynthStreamShort(device->stream, message);
    else
        synthSendShort(device->synth, message);
    return MidiOk;
}

uint32_t platMidiOutPrepareHeader(MidiOutHandle handle, MidiHeader* header) {
    if (!deviceOf(handle)) return MidiErrorBadHandle;
    return midiHeaderPrepare(header);
}

uint32_t platMidiOutUnprepareHeader(MidiOutHandle handle, MidiHeader* header) {
    if (!deviceOf(handle)) return MidiErrorBadHandle;
    return midiHeaderUnprepare(header);
}

uint32_t platMidiOutLongMsg(MidiOutHandle handle, MidiHeader* header) {
    FluidDevice* device = deviceOf(handle);
    if (!device) return MidiErrorBadHandle;
    if (uint32_t refused = midiHeaderSendable(header)) return refused;
    // The bytes are copied or acted on before returning, so the buffer is
    // free for the next message at once.
    if (device->stream) {
        gLastSysexHandled.store(synthWouldHandleLong(device->synth, header->data, header->bufferLength));
        pulseSynthStreamLong(device->stream, header->data, header->bufferLength);
    } else {
        gLastSysexHandled.store(synthSendLong(device->synth, header->data, header->bufferLength));
    }
    return MidiOk;
}

uint32_t platMidiOutReset(MidiOutHandle handle) {
    FluidDevice* device = deviceOf(handle);
    if (!device) return MidiErrorBadHandle;
    if (device->stream)
        pulseSynthStreamSilence(device->stream);
    else
        synthSilenceAll(device->synth);
    return MidiOk;
}

uint32_t platMidiOutClose(MidiOutHandle handle) {
    FluidDevice* device = deviceOf(handle);
    if (!device) return MidiErrorBadHandle;
    gOpen.store(nullptr);
    closeDevice(device);
    return MidiOk;
}
