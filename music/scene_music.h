// The scene's music: the one sequencer made at set-up when music is on and
// destroyed first at teardown. Its owner keeps the handle.
#pragma once
#include "music/midi_sequencer.h"

constexpr int kSongResourceId = 400;

// Creates, loads and starts a sequencer into *slot when playMusic is non-zero.
// Returns 0 only when the song resource is missing; a sequencer that cannot be
// made leaves the scene without music (*slot stays null).
int startSceneMusic(MidiSequencer** slot, int playMusic);
// Stops and destroys the sequencer in *slot, if there is one.
void stopSceneMusic(MidiSequencer** slot);
// What the failed open of the MIDI device returned (the scene then runs
// silent), or 0 when it opened or there is no music.
uint32_t sceneMusicOpenFailure(const MidiSequencer* seq);
