// Where a frame lands in a window: the saver scales its 640 x 480 frame to the
// largest rectangle of the same shape, centred, with black bars around it.
// Both presentation paths and the pointer mapping use these, so a picture,
// its bars and the pointer agree on every path.
#pragma once

struct PresentRect {
    int x, y, width, height;
};

// The centred rectangle of frameWidth:frameHeight shape that fills the window
// in one direction. Same rounding as SDL's logical size letterbox.
PresentRect letterboxRect(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

// Window pixel to frame pixel and back, for a frame shown in `area`. Where
// the frame is scaled up, a frame pixel maps to the first window pixel that
// maps back to it.
void windowToFrame(PresentRect area, int frameWidth, int frameHeight, int windowX, int windowY, int* frameX,
                   int* frameY);
void frameToWindow(PresentRect area, int frameWidth, int frameHeight, int frameX, int frameY, int* windowX,
                   int* windowY);
