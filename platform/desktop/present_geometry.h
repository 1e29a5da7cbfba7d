// Where a frame lands in a window: the saver scales its 640 x 480 frame to the
// largest rectangle of the same shape, centred, with black bars around it.
// Both presentation paths use it, so a picture and its bars agree on every
// path.
#pragma once

struct PresentRect {
    int x, y, width, height;
};

// The centred rectangle of frameWidth:frameHeight shape that fills the window
// in one direction. Same rounding as SDL's logical size letterbox.
PresentRect letterboxRect(int frameWidth, int frameHeight, int windowWidth, int windowHeight);
