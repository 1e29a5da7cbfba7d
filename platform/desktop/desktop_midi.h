// Choices of the desktop MIDI output that checks and tools may make before
// the first open.
#pragma once

// Plays through FluidSynth's "file" audio driver into rawPath (16-bit stereo
// 44.1 kHz, paced in real time) instead of the sound device; nullptr goes
// back to the sound device.
void desktopMidiUseFileOutput(const char* rawPath);
// Whether the last long message was a system exclusive FluidSynth acted on.
int desktopMidiLastSysexHandled();
