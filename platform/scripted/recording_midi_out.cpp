// A MIDI output that records what the sequencer sends instead of sounding
// it. Safe to call from the window thread and a timer thread at once.
#include "platform/midi_out.h"
#include "platform/scripted/scripted_music.h"

#include <cstdio>
#include <mutex>

namespace scripted {

MidiScript midiScript;
MidiRecord midiRecord;

namespace {

constexpr MidiOutHandle kFirstHandle = 0x4D00;

std::mutex gMutex;
// The one open device, or 0 for none; a second open fails until this one is closed or the output
// is reset.
MidiOutHandle gOpenHandle = 0;
// Moves on with each successful open, so a handle kept from a closed device does not match the
// next one: 0x4D00 is followed by 0x4D01. A reset starts the numbering again.
MidiOutHandle gNextHandle = kFirstHandle;
CallbackContextSource gContextSource = nullptr;
TickReader gTickReader = nullptr;
MidiForward gForward = nullptr;
void* gForwardContext = nullptr;

// Adds a call to the record with its time and tick; the caller holds gMutex.
uint32_t recordCall(int kind, const uint8_t* bytes, size_t count) {
    // Without a context source the call counts as made outside a callback, at time 0.
    CallbackContext context = gContextSource ? gContextSource() : CallbackContext{0, 0, -1, 0};
    MidiCall call;
    call.kind = kind;
    call.bytes.assign(bytes, bytes + count);
    call.ms = context.ms;
    // The user value means something to the reader only while its callback runs, hence the -1
    // otherwise.
    call.tick = (context.inCallback && gTickReader) ? gTickReader(context.user) : -1;
    call.callback = context.inCallback ? context.callback : -1;
    midiRecord.calls.push_back(call);
    // Runs with gMutex held, so the forward must not call back into this output or it would block
    // on its own lock. The reference is good only during the call, because a later push_back may
    // move the stored calls.
    if (gForward) gForward(midiRecord.calls.back(), gForwardContext);
    return MidiOk;
}

// Counts the refusal and passes the error code through; the caller holds gMutex. Refused calls do
// not enter midiRecord.calls and are not forwarded.
uint32_t rejected(uint32_t result) {
    midiRecord.rejectedCalls += 1;
    return result;
}

}  // namespace

void setCallbackContextSource(CallbackContextSource source) { gContextSource = source; }
void setMidiTickReader(TickReader reader) { gTickReader = reader; }
void setMidiForward(MidiForward forward, void* context) {
    gForward = forward;
    gForwardContext = context;
}

// Clears the script, the record and the handles, but keeps the context source, tick reader and
// forward, which stay connected across resets.
void resetMidiOutput() {
    std::lock_guard<std::mutex> lock(gMutex);
    midiScript = MidiScript{};
    midiRecord = MidiRecord{};
    gOpenHandle = 0;
    gNextHandle = kFirstHandle;
}

// Returns copies made under the lock, so the caller can walk through them while a timer thread
// goes on recording.
std::vector<MidiCall> sentMessages() {
    std::lock_guard<std::mutex> lock(gMutex);
    std::vector<MidiCall> messages;
    for (const MidiCall& call : midiRecord.calls)
        if (call.kind == MidiCallShort || call.kind == MidiCallLong) messages.push_back(call);
    return messages;
}

std::string midiLogLine(const MidiCall& call) {
    // The first pass has no buffer and only measures the line. The second writes it, with one byte
    // more for the terminator, which falls on the string's own closing null.
    std::string line(formatMidiLogLine(nullptr, 0, call.ms, call.tick, call.bytes.data(), call.bytes.size()), '\0');
    formatMidiLogLine(line.data(), line.size() + 1, call.ms, call.tick, call.bytes.data(), call.bytes.size());
    return line;
}

}  // namespace scripted

using namespace scripted;

uint32_t platMidiOutOpen(MidiOutHandle* handle) {
    std::lock_guard<std::mutex> lock(gMutex);
    *handle = 0;
    // A failed open leaves *handle at 0 and is neither recorded nor counted as rejected.
    if (midiScript.failOpen || gOpenHandle) return MidiErrorGeneric;
    gOpenHandle = gNextHandle++;
    *handle = gOpenHandle;
    midiRecord.openDevices += 1;
    return recordCall(MidiCallOpen, nullptr, 0);
}

uint32_t platMidiOutShortMsg(MidiOutHandle handle, uint32_t message) {
    std::lock_guard<std::mutex> lock(gMutex);
    // The test for 0 is needed because gOpenHandle is also 0 while nothing is open, and a null
    // handle would otherwise match.
    if (!handle || handle != gOpenHandle) return rejected(MidiErrorBadHandle);
    uint8_t bytes[3];
    int count = shortMessageBytes(message, bytes);
    return recordCall(MidiCallShort, bytes, (size_t)count);
}

uint32_t platMidiOutPrepareHeader(MidiOutHandle handle, MidiHeader* header) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!handle || handle != gOpenHandle) return rejected(MidiErrorBadHandle);
    // This flag is what platMidiOutLongMsg checks, so a header must be prepared before it is sent
    // and again after an unprepare.
    header->flags |= MidiHeaderPrepared;
    return recordCall(MidiCallPrepare, nullptr, 0);
}

uint32_t platMidiOutUnprepareHeader(MidiOutHandle handle, MidiHeader* header) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!handle || handle != gOpenHandle) return rejected(MidiErrorBadHandle);
    header->flags &= ~MidiHeaderPrepared;
    return recordCall(MidiCallUnprepare, nullptr, 0);
}

uint32_t platMidiOutLongMsg(MidiOutHandle handle, MidiHeader* header) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!handle || handle != gOpenHandle) return rejected(MidiErrorBadHandle);
    if (!(header->flags & MidiHeaderPrepared)) return rejected(MidiErrorUnprepared);
    // The bytes are copied into the record before this returns, so the caller may reuse its buffer
    // at once.
    return recordCall(MidiCallLong, header->data, header->bufferLength);
}

uint32_t platMidiOutReset(MidiOutHandle handle) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!handle || handle != gOpenHandle) return rejected(MidiErrorBadHandle);
    return recordCall(MidiCallReset, nullptr, 0);
}

uint32_t platMidiOutClose(MidiOutHandle handle) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!handle || handle != gOpenHandle) return rejected(MidiErrorBadHandle);
    // From here on the old handle is refused, and a new open can succeed.
    gOpenHandle = 0;
    return recordCall(MidiCallClose, nullptr, 0);
}
