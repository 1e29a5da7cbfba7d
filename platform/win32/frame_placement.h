// Where the 640 x 480 frame shows on the screen: scaled to fill the primary
// monitor with its aspect kept, centred, black around it.
#pragma once

struct FramePlacement {
    int x, y;           // top-left corner of the picture, in window client coordinates
    int width, height;  // its size on the screen (never 0)
};

// The frame fitted into a monitor whose top-left corner lies at (monitorX,
// monitorY) of the window's client area.
FramePlacement placeFrame(int monitorX, int monitorY, int monitorWidth, int monitorHeight, int frameWidth,
                          int frameHeight);
