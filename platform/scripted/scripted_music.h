// The scripted music platform: a MIDI output that records every call with
// the virtual time, timer callback and song tick it came in, and a manual
// periodic timer that a test or an offline renderer advances callback by
// callback on virtual time. Either half can be linked on its own.
#pragma once
#include "platform/common/midi_log_line.h"
#include "platform/midi_out.h"
#include "platform/periodic_timer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace scripted {

// ---- recording MIDI output ----
enum MidiCallKind : int {
    MidiCallOpen,
    MidiCallShort,
    MidiCallLong,
    MidiCallPrepare,
    MidiCallUnprepare,
    MidiCallReset,
    MidiCallClose,
};

struct MidiCall {
    int kind;
    std::vector<uint8_t> bytes;  // short: status and data bytes as sent; long: every byte
    int64_t ms;                  // virtual time of the callback, or of the call outside one
    int64_t tick;                // song tick of the sending callback; -1 outside a callback
    int64_t callback;            // 1-based number of the timer callback; -1 outside one
};

struct MidiScript {
    int failOpen = 0;  // platMidiOutOpen finds no device
};

struct MidiRecord {
    std::vector<MidiCall> calls;  // successful calls, in order
    int openDevices = 0;
    int rejectedCalls = 0;  // calls on a handle that was not open, or unprepared long messages
};

extern MidiScript midiScript;
extern MidiRecord midiRecord;

// Where the recording output learns whether a timer callback is running.
struct CallbackContext {
    int inCallback;
    int64_t ms;
    int64_t callback;
    uintptr_t user;  // the running callback's user value
};
using CallbackContextSource = CallbackContext (*)();
void setCallbackContextSource(CallbackContextSource source);
// Reads the song tick from the user value of the running callback.
using TickReader = int64_t (*)(uintptr_t user);
void setMidiTickReader(TickReader reader);
// Hands every recorded call on as well, e.g. to a synthesizer rendering offline.
using MidiForward = void (*)(const MidiCall& call, void* context);
void setMidiForward(MidiForward forward, void* context);

void resetMidiOutput();
// Only the messages (short and long), in order.
std::vector<MidiCall> sentMessages();
// "<ms> <tick> <bytes>", shared with the recorder's log.
using ::formatMidiLogLine;
std::string midiLogLine(const MidiCall& call);

// ---- manual periodic timer ----
struct TimerCreation {
    uint32_t id;
    uint32_t delayMs;
    uint32_t resolutionMs;
    uint32_t flags;
    int64_t atMs;  // virtual time of the creation
};

struct TimerScript {
    int failCreateAt = 0;  // the Nth platTimeSetEvent (1-based) fails; 0 = never
};

struct IdleAnnouncement {
    uint32_t id;
    uint32_t count;
    int64_t callback;  // 1-based number of the callback that announced it
};

struct TimerRecord {
    std::vector<TimerCreation> created;
    std::vector<uint32_t> killed;
    std::vector<IdleAnnouncement> idle;
    int64_t callbacks = 0;
};

extern TimerScript timerScript;
extern TimerRecord timerRecord;

void resetManualTimer();
int64_t manualNowMs();
int manualLiveTimers();
// Runs the next due callback, moving virtual time to its deadline. Returns 0
// (and runs nothing) when no timer is live.
int manualTimerStep();
// Runs every callback due before endMs in deadline order, then sets the
// clock to endMs. Returns the number of callbacks run.
int64_t manualTimerRunUntil(int64_t endMs);

inline void resetMusicPlatform() {
    resetMidiOutput();
    resetManualTimer();
}

}  // namespace scripted
