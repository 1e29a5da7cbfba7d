// One window's presentation: the OpenGL renderer where a GPU draws; where
// OpenGL would run on the CPU (llvmpipe, softpipe, or a display with no
// direct rendering at all), the frame in shared memory scaled by the X server,
// or without X11 the window surface with pixman.
//
// SNOWLARK_PRESENT=gl or =software forces a path (for tests and measuring);
// SNOWLARK_PRESENT_LOG=1 writes the path and the wall-clock time of the first
// frame shown to stderr.
#pragma once
#include "platform/desktop/present_geometry.h"
#include "platform/desktop/present_server_scaled.h"
#include "platform/desktop/present_software.h"

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

struct WindowPresenter {
    int software;  // 1: converted by pixman, shown as below; 0: renderer and texture
    int onServer;  // with software: scaled by the X server, else the window surface
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    int textureWidth, textureHeight;
    SoftwarePresenter surface;
    ServerScaledPresenter serverScaled;
    int framesShown;
};

// Picks the path for the window and shows it black. 1 ok. Creating a renderer
// may replace the window's native window: read its id afterwards.
int presenterCreate(WindowPresenter* presenter, SDL_Window* window);
void presenterDestroy(WindowPresenter* presenter);
// Shows width x height of a bottom-up 16-bit 5-5-5 picture whose rows are
// stridePixels long in `area` of the window, black elsewhere.
void presentFrame(WindowPresenter* presenter, SDL_Window* window, const uint16_t* bits, int stridePixels, int width,
                  int height, PresentRect area);
// The window's contents were lost (exposed): the next frame redraws it all.
void presenterInvalidate(WindowPresenter* presenter);
// The window's drawable size in pixels.
void presenterOutputSize(const WindowPresenter* presenter, SDL_Window* window, int* width, int* height);
// With SNOWLARK_PRESENT_LOG set, writes "first frame shown (PATH)" with the
// processor time so far and the wall-clock time.
void logFirstFrameShown(const char* path);
