// The full-screen saver's first frame in the launcher's black window, before
// SDL's video starts: SDL's start and its window take some ninety round trips
// to the X server, which on a busy machine keep the screen black for tens of
// milliseconds. The frame is scaled by the server into the scene's monitor
// of the black window, which lies over the whole screen; the saver's own
// window then shows the same frame and the black window goes.
//
// SNOWLARK_STOP_AT_EARLY_FRAME=1 stops the process (SIGSTOP) once that frame
// is shown, for a test to look at the screen and the process.
#pragma once
#include "platform/desktop/present_geometry.h"
#include "platform/desktop/present_server_scaled.h"
#include "platform/handles.h"

#include <cstdint>

struct EarlyFrame {
    ServerScaledPresenter presenter;
    PresentRect scene;          // the scene's monitor, in screen coordinates
    int screenWidth, screenHeight;
    int ready;
};

// 1 when the black window can show a frame this way (a local server with
// shared memory and RENDER); the picture's memory is brought in meanwhile.
int earlyFramePrepare(EarlyFrame* early, WindowHandle blank, PresentRect scene);
// Shows width x height pixels of a bottom-up 16-bit picture (rows of
// stridePixels) letterboxed in the scene's monitor. 1 shown.
int earlyFramePresent(EarlyFrame* early, const uint16_t* bits, int stridePixels, int width, int height);
void earlyFrameRelease(EarlyFrame* early);
