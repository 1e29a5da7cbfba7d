// The full-screen saver in a Wayland session whose compositor offers the
// layer shell: overlay surfaces on every output (layer_shell/layer_shell.h)
// instead of SDL windows. Elsewhere (X11, Xwayland, a compositor without the
// layer shell) the saver keeps its windows.
//
// SNOWLARK_VIDEO=wayland forces the overlay surfaces (a window where the
// compositor has no layer shell), =x11 SDL's X11 driver, =window SDL's own
// choice of driver for a window; unset, the compositor's offer decides.
#pragma once
#include "platform/desktop/layer_shell/layer_shell.h"
#include "platform/desktop/present_geometry.h"
#include "platform/desktop/saver_video_choice.h"

#include <cstdint>

// 1: the saver now covers every output with overlay surfaces; 0: it is to
// make a window.
int layerSaverOpen(const char* title);
int layerSaverActive();
void layerSaverClose();
// Serves the compositor until input arrives or the time is up.
void layerSaverWait(int timeoutMs);
int layerSaverTakeInput(LayerInput* input);
// 1 once after the scene's surface changed size or output: redraw it all.
int layerSaverTakeResized();
// Where the frame lands on the scene's surface, in its pixels.
PresentRect layerSaverFrameArea();
// Shows width x height of a bottom-up 16-bit picture (rows of stridePixels)
// in `area`, or letterboxed when `area` is null.
void layerSaverPresent(const uint16_t* rows, int stridePixels, int width, int height, const PresentRect* area);
// A prompt of ours must take the keyboard (1), or has let it go (0).
void layerSaverReleaseKeyboard(int release);
