// Presentation through the window's own surface (X11 shared memory), for
// displays where OpenGL would only run on the CPU. pixman converts the 16-bit
// 5-5-5 frame to the window's format and scales it with its SIMD paths; only
// the rows that changed since the last frame are drawn and sent.
#pragma once
#include "platform/desktop/present_bands.h"
#include "platform/desktop/present_geometry.h"
#include "platform/desktop/shm_warmup.h"

#include <cstdint>
#include <pthread.h>

struct SDL_Window;

struct SoftwarePresenter {
    FrameBands bands;
    int lastWidth, lastHeight;  // window size of the last full update
    void* lastPixels;           // and its surface: a new one is drawn whole
    PresentRect lastArea;
    pthread_t warmer;  // touches the new surface's pages while the scene is set up
    int warming;
    void* warmPixels;
    size_t warmBytes;
    int warmServer;  // the X server's side too: its first read of the surface
    ShmWarmup serverWarmup;
};

// 1 when the window's surface has a pixel format this path writes; then
// its memory is brought in on another thread until the first present.
int softwarePrepare(SoftwarePresenter* presenter, SDL_Window* window);
// Shows width x height pixels of a bottom-up 16-bit 5-5-5 picture (rows of
// stridePixels) in `area` of the window, black around it. 1 ok.
int softwarePresent(SoftwarePresenter* presenter, SDL_Window* window, const uint16_t* bits, int stridePixels,
                    int width, int height, PresentRect area);
// Converts a bottom-up 16-bit 5-5-5 picture to top-down 32-bit x8r8g8b8 with
// the same widening of 5-bit values as the window-surface path, so that both
// paths show the same colours. 1 ok.
int convertFrameTo32(const uint16_t* bits, int stridePixels, int width, int height, void* out, int outPitch);
void softwareRelease(SoftwarePresenter* presenter);
