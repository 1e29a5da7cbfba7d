// Reading a Standard MIDI File: the parse of the file image into the
// sequencer's track copies, rewind, the readers of a track's bytes and delta
// times, and unload. Nothing here plays, stops or waits: the caller makes sure
// that no playback runs while a song is read in or dropped.
#pragma once
#include "music/sequencer_state.h"

#include <cstdint>

// Parses the image into an Empty sequencer and rewinds it. `size` bounds
// every read of the image; an image shorter than its chunks claim, a division
// of 0 and a time-code division are refused, leaving the sequencer Empty.
// 1 loaded, 0 refused.
int seqReadSong(MidiSequencer* seq, const uint8_t* image, uint32_t size);
// Frees the song and returns the fields to Empty.
void seqUnload(MidiSequencer* seq);
// Sets every track back to its first event and the tempo to 180.
void seqRewind(MidiSequencer* seq);

// Readers of the current track. Past the end of the data they return 0 and
// leave `position` at length + 1, which ends the track.
uint8_t seqReadByte(MidiSequencer* seq);
uint32_t seqReadVarLen(MidiSequencer* seq);
// Reads the current track's next delta time and returns it in internal ticks.
// Where the division does not divide 1920 the part of a tick left over is
// carried to the track's next delta, so that every event falls due at its
// time in the file, truncated to a whole internal tick, however far into the
// song it lies.
uint32_t seqReadWait(MidiSequencer* seq);
