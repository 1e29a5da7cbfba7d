/*
 * Shows a 16-bit picture in an existing X window through the server-scaled presenter.
 * earlyFramePrepare has to succeed first: it stores the scene and screen sizes and sets `ready`,
 * without which earlyFramePresent returns 0. earlyFrameRelease gives the presenter back and clears
 * the state, so a second release does nothing.
 */
#include "platform/desktop/early_frame.h"

#include "platform/desktop/present_window.h"
#include "platform/desktop/x11_helpers.h"
#include "render/screen_geometry.h"

#include <csignal>
#include <cstdlib>

int earlyFramePrepare(EarlyFrame* early, WindowHandle blank, PresentRect scene) {
    *early = EarlyFrame{};
    void* display = x11Connection();
    int width = 0, height = 0;
    if (!display || !x11WindowSize(blank, &width, &height)) return 0;
    if (scene.width <= 0 || scene.height <= 0) return 0;
    if (!serverScaledPrepareOn(&early->presenter, display, (unsigned long)blank, kScreenWidth, kScreenHeight))
        return 0;
    early->scene = scene;
    early->screenWidth = width;
    early->screenHeight = height;
    // Set last, so a prepare that fails earlier leaves nothing for present or release to act on.
    early->ready = 1;
    return 1;
}

int earlyFramePresent(EarlyFrame* early, const uint16_t* bits, int stridePixels, int width, int height) {
    if (!early->ready) return 0;
    PresentRect place = letterboxRect(width, height, early->scene.width, early->scene.height);
    // letterboxRect got sizes only, so its corner is relative to the scene: 240 on a monitor
    // starting at 1920 becomes 2160.
    place.x += early->scene.x;
    place.y += early->scene.y;
    if (!serverScaledPresent(&early->presenter, bits, stridePixels, width, height, place, early->screenWidth,
                             early->screenHeight))
        return 0;
    logFirstFrameShown("early");
    // For the tests: stopped here, the frame is on the screen and nothing of
    // SDL is mapped yet, for a test to look at both.
    if (getenv("SNOWLARK_STOP_AT_EARLY_FRAME")) raise(SIGSTOP);
    return 1;
}

void earlyFrameRelease(EarlyFrame* early) {
    if (early->ready) serverScaledRelease(&early->presenter);
    *early = EarlyFrame{};
}
