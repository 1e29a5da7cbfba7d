// Playback of the loaded song: the MIDI output, the periodic timer, the tick
// loop that sends the events falling due, the volume scaling, and stop.
#pragma once
#include "music/sequencer_state.h"

#include <cstdint>

// Rewinds the song, opens the output, sends GM System On and starts the
// timer. 0 (and nothing done) when no song is loaded.
int seqPlay(MidiSequencer* seq, int32_t looping);
// From outside the timer thread: keeps further callbacks out, waits for a
// running one, kills the timer, mutes every channel, resets and closes the
// output. 0 when no song is loaded.
int seqStop(MidiSequencer* seq);
// Waits until no timer callback is working on the sequencer.
void seqWaitForCallback(MidiSequencer* seq);

int seqOpenDevice(MidiSequencer* seq);
int seqCloseDevice(MidiSequencer* seq);
// (Re)starts the periodic timer at the current tempo.
int seqStartTimer(MidiSequencer* seq);
// The timer callback; `user` is the sequencer.
void seqOnTimer(uint32_t timerId, uint32_t message, uintptr_t user, uintptr_t reserved1, uintptr_t reserved2);
// How many of the next callbacks will only count ticks down: no event falls
// due in them and the song neither ends nor loops. Announced to the timer
// after every callback, so that it may sleep through them.
uint32_t seqIdleCallbacks(const MidiSequencer* seq);
// Advances every track by one callback's ticks. 0 when every track had ended.
int seqAdvance(MidiSequencer* seq);
// Reads the current track's next event and sends it.
void seqDispatchEvent(MidiSequencer* seq);
void seqSendScaledVolumes(MidiSequencer* seq);
int seqScaledVolume(const MidiSequencer* seq, int value);

// 1 when a song is loaded and every one of its tracks has ended.
int seqAllTracksEnded(const MidiSequencer* seq);
