// The sequencer's data: one Standard MIDI File song held in track copies of
// its own, the state of its playback on the MIDI output and the periodic
// timer. All musical time counts in internal ticks, 1920 to the quarter note.
//
// Two threads meet here: the window thread (load, play, stop, destruction)
// and the timer thread (the callback and what it calls). The flags `busy`,
// `stopped` and `stopRequested` are their only synchronisation: a stop from
// the window thread raises `stopRequested`, waits until no callback works,
// and only then kills the timer and closes the device, so no callback can
// touch the song once it is stopped, reloaded or destroyed.
#pragma once
#include "platform/midi_out.h"

#include <atomic>
#include <cstdint>

constexpr int32_t kInternalTicksPerQuarter = 1920;
constexpr uint32_t kLongMessageBytes = 1024;
constexpr int kMidiChannels = 16;

struct MidiFileHeader {
    char headerTag[4];
    uint32_t headerLength;
    uint16_t format;
    uint16_t trackCount;  // 0: no song loaded
    uint16_t division;    // file ticks per quarter note
};

struct TrackState {
    char chunkTag[4];
    uint32_t length;        // bytes of event data
    uint8_t* data;          // owned copy of the event data
    uint8_t runningStatus;  // status of the last event read, of any kind
    uint32_t position;      // next byte to read; length + 1 once a read ran past the end
    uint32_t wait;          // internal ticks until the next event is due
    int32_t ended;
    // What the delta times read so far left over after the whole internal
    // ticks were taken, in 1/division of an internal tick; 0 whenever the
    // division divides 1920.
    uint32_t waitCarry;
};

struct ChannelState {
    uint8_t volume;  // last controller 7 value read; 255 = none yet
};

struct MidiSequencer {
    float fadeLevel;
    std::atomic<int32_t> stopped;
    MidiOutHandle midiOut;
    uint32_t openFailure;  // what the last failed open of the device returned; 0 none
    MidiHeader longMessage;  // data points at longBuffer
    std::atomic<int32_t> busy;
    uint32_t timerId;
    int32_t ticksPerCallback;
    int32_t looping;
    uint16_t bpm;
    // Internal ticks per file tick, 1920 / division: the whole part, and what
    // is left over in 1/division of an internal tick (0 when the division
    // divides 1920, the whole-number scale of every usual division).
    int32_t tickScale;
    uint32_t tickRemainder;
    float masterVolume;
    int32_t tempoPercent;
    MidiFileHeader fileHeader;
    ChannelState channels[kMidiChannels];
    TrackState* tracks;
    TrackState* currentTrack;
    // Raised by a stop from outside the timer thread while it waits for the
    // running callback: keeps every further callback out, including one that
    // a loop restart would otherwise let through.
    std::atomic<int32_t> stopRequested;
    uint32_t songTick;  // internal ticks advanced since the last rewind
    uint8_t longBuffer[kLongMessageBytes];
};
