// The MIDI output: the checks every caller is owed, here; the synthesizer and
// the sound device in the music module, loaded on the first open.
#include "platform/common/midi_header_checks.h"
#include "platform/desktop/desktop_midi.h"
#include "platform/desktop/music_module/music_module.h"
#include "platform/desktop/own_modules.h"
#include "platform/midi_out.h"

#include <atomic>
#include <string>

namespace {

// Playback goes through one device at a time, and its pointer, kept here, doubles as the caller's
// handle. Each call that takes a handle checks it against this value first and answers
// MidiErrorBadHandle on a mismatch. It is set only after the module has loaded, so calls past that
// check use gMusic without a null test.
std::atomic<MusicDevice*> gOpen{nullptr};
// Read only while opening: a path set later waits for the next open.
std::string gFileOutput;
std::atomic<int> gLastSysexHandled{0};
const MusicModule* gMusic = nullptr;  // set by the first open, on the thread that opens

// A failed load is remembered too: later opens get null without another try.
const MusicModule* musicModule() {
    static int tried = 0;
    if (tried) return gMusic;
    tried = 1;
    MusicModuleEntry entry = (MusicModuleEntry)ownModuleEntry("snowlark-music.so", kMusicModuleEntry);
    gMusic = entry ? entry() : nullptr;
    return gMusic;
}

// The handle is compared, never dereferenced, so a zero or closed one just yields null.
MusicDevice* deviceOf(MidiOutHandle handle) {
    MusicDevice* open = gOpen.load();
    return handle && (MusicDevice*)handle == open ? open : nullptr;
}

}  // namespace

void desktopMidiUseFileOutput(const char* rawPath) { gFileOutput = rawPath ? rawPath : ""; }
int desktopMidiLastSysexHandled() { return gLastSysexHandled.load(); }

uint32_t platMidiOutOpen(MidiOutHandle* handle) {
    *handle = 0;
    if (gOpen.load()) return MidiErrorGeneric;
    const MusicModule* music = musicModule();
    MusicDevice* device = music ? music->open(gFileOutput.empty() ? nullptr : gFileOutput.c_str()) : nullptr;
    if (!device) return MidiErrorGeneric;
    gOpen.store(device);
    *handle = (MidiOutHandle)device;
    return MidiOk;
}

uint32_t platMidiOutShortMsg(MidiOutHandle handle, uint32_t message) {
    MusicDevice* device = deviceOf(handle);
    if (!device) return MidiErrorBadHandle;
    gMusic->sendShort(device, message);
    return MidiOk;
}

uint32_t platMidiOutPrepareHeader(MidiOutHandle handle, MidiHeader* header) {
    if (!deviceOf(handle)) return MidiErrorBadHandle;
    return midiHeaderPrepare(header);
}

// Needs the device still open, so headers must be unprepared before platMidiOutClose.
uint32_t platMidiOutUnprepareHeader(MidiOutHandle handle, MidiHeader* header) {
    if (!deviceOf(handle)) return MidiErrorBadHandle;
    return midiHeaderUnprepare(header);
}

uint32_t platMidiOutLongMsg(MidiOutHandle handle, MidiHeader* header) {
    MusicDevice* device = deviceOf(handle);
    if (!device) return MidiErrorBadHandle;
    if (uint32_t refused = midiHeaderSendable(header)) return refused;
    // A 0 from the module is only recorded here; the caller still gets MidiOk.
    gLastSysexHandled.store(gMusic->sendLong(device, header->data, header->bufferLength));
    return MidiOk;
}

uint32_t platMidiOutReset(MidiOutHandle handle) {
    MusicDevice* device = deviceOf(handle);
    if (!device) return MidiErrorBadHandle;
    gMusic->silence(device);
    return MidiOk;
}

uint32_t platMidiOutClose(MidiOutHandle handle) {
    MusicDevice* device = deviceOf(handle);
    if (!device) return MidiErrorBadHandle;
    // Cleared before the module frees the device, so lookups from here on are refused.
    gOpen.store(nullptr);
    gMusic->close(device);
    return MidiOk;
}
