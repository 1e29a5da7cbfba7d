// Presentation on X11 where OpenGL would run on the CPU: the 640 x 480 frame
// is converted to 32 bits into shared memory, put into a pixmap of the same
// size, and the X server scales it into the window (RENDER, nearest
// neighbour: the same pixman scaler and transform as the window-surface
// path). The client holds 1.2 MB of picture instead of a window surface the
// size of the screen (8 MB at 1920 x 1080) and a scaled copy; only the rows
// that changed since the last frame are converted, sent and scaled.
#pragma once
#include "platform/desktop/present_bands.h"
#include "platform/desktop/present_geometry.h"

#include <cstdint>
#include <pthread.h>

struct SDL_Window;

struct ServerScaledPresenter {
    void* display;  // the window's connection (Display*): SDL's own for its windows, so requests keep their order
    unsigned long window, pixmap, gc, source, target;  // X ids
    void* image;                                       // XImage* in shared memory
    void* shmInfo;                                     // XShmSegmentInfo*
    void* pixels;                                      // pixman_image_t* over the image's memory
    int width, height;                                 // the image's size
    FrameBands bands;
    int drawnWidth, drawnHeight;  // window size of the last full update; 0: draw it all next
    PresentRect lastArea;
    pthread_t warmer;  // brings the new picture's pages in while the scene is set up
    int warming;
};

// 1 when the window is an X11 window on a local server with shared memory
// and RENDER and a 32-bit x8r8g8b8 visual: then this path is set up for
// width x height frames, and the picture's memory is brought in on another
// thread until the first present.
int serverScaledPrepare(ServerScaledPresenter* presenter, SDL_Window* window, int width, int height);
// The same for an X window of an Xlib connection (Display*) of our own.
int serverScaledPrepareOn(ServerScaledPresenter* presenter, void* display, unsigned long window, int width,
                          int height);
// Shows width x height pixels of a bottom-up 16-bit 5-5-5 picture (rows of
// stridePixels) in `area` of the window (windowWidth x windowHeight), black
// around it. 1 ok.
int serverScaledPresent(ServerScaledPresenter* presenter, const uint16_t* bits, int stridePixels, int width,
                        int height, PresentRect area, int windowWidth, int windowHeight);
void serverScaledRelease(ServerScaledPresenter* presenter);
