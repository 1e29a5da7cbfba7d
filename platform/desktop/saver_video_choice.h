// What the environment alone says of the full-screen saver's display, before
// anything has started: SNOWLARK_VIDEO (layer_saver.h) and the session's
// Wayland display. The launcher and the program decide alike from it.
#pragma once

// The SDL video driver that SNOWLARK_VIDEO asks for; nullptr for SDL's choice.
const char* forcedVideoDriver();
// 1: the saver tries the compositor's overlay surfaces before a window.
int layerSaverWanted();
// 1: the full-screen saver is bound for an X11 window, which the launcher
// may show black at once: no overlay surfaces to try first, and SDL is told
// no other driver.
int earlyBlankWanted();
