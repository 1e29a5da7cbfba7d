// The Standard MIDI File sequencer as a whole: its construction and
// destruction, and the load of a song into it, which stops any playback
// first. The reading of the file and the playback have headers of their own,
// included here for the callers that drive the sequencer.
#pragma once
#include "music/sequencer_playback.h"
#include "music/sequencer_state.h"
#include "music/smf_reader.h"

#include <cstdint>

// Construction and destruction in place, and on the heap (nullptr when the
// allocation fails). Destruction stops playback and waits for a running
// callback before the song is freed.
void seqInit(MidiSequencer* seq);
void seqFinish(MidiSequencer* seq);
MidiSequencer* seqCreate();
void seqDestroy(MidiSequencer* seq);

// Stops any playback, waits for a running callback, drops any song and reads
// the image in (see seqReadSong). 1 loaded, 0 refused.
int seqLoad(MidiSequencer* seq, const uint8_t* image, uint32_t size);
