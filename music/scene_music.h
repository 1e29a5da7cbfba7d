// The scene's music: the one sequencer made at set-up when music is on and
// destroyed first at teardown. The scene holds the handle and passes it.
#pragma once
#include "music/midi_sequencer.h"

constexpr int kSongResourceId = 400;

// Creates, loads and starts a sequencer into *sequencer when playMusic is
// non-zero; *sequencer stays null when music is off or no sequencer can be
// made, and the scene then runs without music. Returns 0 only when the song
// resource is missing (the sequencer made is left for the teardown to free).
int startSceneMusic(int playMusic, MidiSequencer** sequencer);
// Stops and destroys the sequencer, if there is one, and nulls the handle.
void stopSceneMusic(MidiSequencer** sequencer);
