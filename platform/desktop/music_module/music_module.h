// The music as a module of its own (lib/snowlark-music.so): FluidSynth, its
// libraries and the sound server's client are loaded only when the music is
// switched on, so that a saver without music never maps or starts them. The
// program asks the module for its table of functions.
#pragma once
#include <cstddef>
#include <cstdint>

struct MusicDevice;

struct MusicModule {
    // A General MIDI synthesizer on the sound device, or playing in real time
    // into rawPath (16-bit stereo 44.1 kHz) when that is not null; nullptr
    // when no device opens or no sound font is there.
    MusicDevice* (*open)(const char* rawPath);
    void (*sendShort)(MusicDevice* device, uint32_t message);
    // 1 when FluidSynth acts on the system exclusive.
    int (*sendLong)(MusicDevice* device, const uint8_t* bytes, size_t count);
    // Every sounding note off at once.
    void (*silence)(MusicDevice* device);
    void (*close)(MusicDevice* device);
};

constexpr const char* kMusicModuleEntry = "snowlarkMusicModule";
using MusicModuleEntry = const MusicModule* (*)();
