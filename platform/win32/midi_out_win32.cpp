// The MIDI output on the system's MIDI mapper. A long message goes out through
// a system header kept beside the caller's; the call waits until the device is
// done with the bytes, so that the caller may reuse its buffer at once.
#include "platform/midi_out.h"

#include "platform/win32/win32_api.h"

#include <mmsystem.h>

namespace {

// Sends short and long MIDI messages, keeping a MIDIHDR for each prepared caller header in a small
// table shared by the long-message calls. The system holds on to a prepared MIDIHDR, so it must
// stay at one address until it is unprepared. The order is open, prepare, send as often as wanted,
// unprepare, close. A slot with a null owner is free.
struct HeaderSlot {
    MidiHeader* owner;
    MIDIHDR system;
};

constexpr int kHeaderSlots = 4;
HeaderSlot gHeaders[kHeaderSlots];
constexpr DWORD kLongMessageWaitMs = 1000;

// Called with nullptr it finds a free slot, as those have no owner.
HeaderSlot* slotOf(MidiHeader* header) {
    for (HeaderSlot& s : gHeaders)
        if (s.owner == header) return &s;
    return nullptr;
}

HMIDIOUT device(MidiOutHandle handle) { return (HMIDIOUT)handle; }

}  // namespace

uint32_t platMidiOutOpen(MidiOutHandle* handle) {
    *handle = 0;
    HMIDIOUT opened = nullptr;
    // With no callback asked for, the end of a long message shows only in the header's MHDR_DONE
    // flag, which platMidiOutLongMsg polls.
    MMRESULT result = midiOutOpen(&opened, MIDI_MAPPER, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR) return result ? result : MidiErrorGeneric;
    *handle = (MidiOutHandle)opened;
    return MidiOk;
}

uint32_t platMidiOutShortMsg(MidiOutHandle handle, uint32_t message) {
    if (!handle) return MidiErrorBadHandle;
    return midiOutShortMsg(device(handle), message);
}

uint32_t platMidiOutPrepareHeader(MidiOutHandle handle, MidiHeader* header) {
    if (!handle) return MidiErrorBadHandle;
    if (!header || !header->data) return MidiErrorBadParameter;
    HeaderSlot* slot = slotOf(header);
    if (!slot) slot = slotOf(nullptr);
    if (!slot) return MidiErrorNoMemory;
    // Preparing the same header twice succeeds without a second system call or a second slot.
    if (slot->owner == header && (slot->system.dwFlags & MHDR_PREPARED)) {
        header->flags |= MidiHeaderPrepared;
        return MidiOk;
    }
    slot->system = MIDIHDR{};
    slot->system.lpData = (LPSTR)header->data;
    slot->system.dwBufferLength = header->bufferLength;
    MMRESULT result = midiOutPrepareHeader(device(handle), &slot->system, sizeof(MIDIHDR));
    if (result != MMSYSERR_NOERROR) return result;
    // The slot is claimed only after success, so a refused header leaves it free.
    slot->owner = header;
    header->flags |= MidiHeaderPrepared;
    return MidiOk;
}

uint32_t platMidiOutUnprepareHeader(MidiOutHandle handle, MidiHeader* header) {
    if (!handle) return MidiErrorBadHandle;
    HeaderSlot* slot = header ? slotOf(header) : nullptr;
    // A header that was never prepared, or a null one, counts as success.
    if (!slot) {
        if (header) header->flags &= ~MidiHeaderPrepared;
        return MidiOk;
    }
    MMRESULT result = midiOutUnprepareHeader(device(handle), &slot->system, sizeof(MIDIHDR));
    // While the device still plays the buffer the system refuses; the slot is kept so that the
    // call can be repeated.
    if (result != MMSYSERR_NOERROR) return result;
    *slot = HeaderSlot{};
    header->flags &= ~MidiHeaderPrepared;
    return MidiOk;
}

uint32_t platMidiOutLongMsg(MidiOutHandle handle, MidiHeader* header) {
    if (!handle) return MidiErrorBadHandle;
    if (!header) return MidiErrorBadParameter;
    HeaderSlot* slot = slotOf(header);
    if (!slot || !(header->flags & MidiHeaderPrepared)) return MidiErrorUnprepared;
    // The caller may have refilled its buffer since it was prepared.
    slot->system.lpData = (LPSTR)header->data;
    slot->system.dwBufferLength = header->bufferLength;
    // A flag left from the previous send would end the wait below at once.
    slot->system.dwFlags &= ~MHDR_DONE;
    MMRESULT result = midiOutLongMsg(device(handle), &slot->system, sizeof(MIDIHDR));
    if (result != MMSYSERR_NOERROR) return result;
    // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32
    // ms. The wait ends after 1000 ms at the latest.
    DWORD start = GetTickCount();
    while (!(slot->system.dwFlags & MHDR_DONE) && GetTickCount() - start < kLongMessageWaitMs) Sleep(1);
    return MidiOk;
}

uint32_t platMidiOutReset(MidiOutHandle handle) {
    if (!handle) return MidiErrorBadHandle;
    return midiOutReset(device(handle));
}

// The owners' flags are written here, so caller headers still prepared must outlive this call.
// Unpreparing comes first because it needs the open device.
uint32_t platMidiOutClose(MidiOutHandle handle) {
    if (!handle) return MidiErrorBadHandle;
    // Headers still prepared on this device are released with it.
    for (HeaderSlot& s : gHeaders)
        if (s.owner) {
            midiOutUnprepareHeader(device(handle), &s.system, sizeof(MIDIHDR));
            s.owner->flags &= ~MidiHeaderPrepared;
            s = HeaderSlot{};
        }
    return midiOutClose(device(handle));
}
