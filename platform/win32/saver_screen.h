// The full-screen saver window of this process and the placement of the frame
// in it, shared by the window code, the cursor and the presentation.
#pragma once
#include "platform/win32/frame_placement.h"
#include "platform/win32/win32_api.h"

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

// The saver window (nullptr when none) and the frame's place in its client area.
HWND saverScreenWindow();
void setSaverScreenWindow(HWND window);
FramePlacement saverFramePlacement(HWND window);

// Black windows over every monitor but the primary one, owned by the saver
// window; input over them goes to the saver window.
void coverOtherMonitors(HWND saver);
