// The scene's music: the one sequencer made at set-up when music is on and
// destroyed first at teardown.
#pragma once
#include "music/midi_sequencer.h"

constexpr int kSongResourceId = 400;

extern MidiSequencer* gSceneSequencer;

// Creates, loads and starts the sequencer when playMusic is non-zero. Returns
// 0 only when the song resource is missing; a sequencer that cannot be made
// leaves the scene without music.
int startSceneMusic(int playMusic);
// Stops and destroys the sequencer, if there is one.
void stopSceneMusic();
