// The X server maps a shared-memory image's pages into itself only as it
// first reads them: for a full-HD window surface that first read costs tens
// of milliseconds on a virtual machine, and it would fall on the first frame.
// Sending the new, still black surface to its window once, early, over a
// connection of our own lets the server pay for it while the scene is set up.
#pragma once
#include <cstdint>

struct SDL_Surface;
struct SDL_Window;

struct ShmWarmup {
    char display[256];  // the display SDL is connected to
    uint32_t window;    // X11 id of the window the surface belongs to
    const void* pixels;
    int width, height;
    int pitchPixels;
};

// 1 when the window is an X11 one; what the surface holds is only learnt on
// the run, which does nothing for a surface not in shared memory.
int shmWarmupDescribe(SDL_Window* window, const SDL_Surface* surface, ShmWarmup* out);
// Shows the surface in its window once and returns when the server has read
// it. Any thread; it never writes the pixels and reports nothing: where it
// cannot run, the first frame simply pays as before.
void shmWarmupRun(const ShmWarmup* warmup);
