// Where the 640 x 480 frame shows on the screen: scaled to fill the primary
// monitor with its aspect kept, centred, black around it. Pointer positions are
// turned into frame coordinates and back with the same placement, so that the
// saver sees the screen it would see on a 640 x 480 display.
#pragma once

struct FramePlacement {
    int x, y;           // top-left corner of the picture, in window client coordinates
    int width, height;  // its size on the screen (never 0)
};

// The frame fitted into a monitor whose top-left corner lies at (monitorX,
// monitorY) of the window's client area.
FramePlacement placeFrame(int monitorX, int monitorY, int monitorWidth, int monitorHeight, int frameWidth,
                          int frameHeight);
// Client coordinates to frame coordinates, held inside the frame.
void clientToFrame(const FramePlacement& placement, int frameWidth, int frameHeight, int clientX, int clientY,
                   int* frameX, int* frameY);
// Frame coordinates to the first client point that shows that frame pixel.
void frameToClient(const FramePlacement& placement, int frameWidth, int frameHeight, int frameX, int frameY,
                   int* clientX, int* clientY);
