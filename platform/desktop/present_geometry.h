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

// The largest window of ours made inside a host's window, each way: its
// surface takes width x height x 4 bytes on both sides of the X connection,
// and X's and pixman's coordinates are 16-bit. It holds a 3840 x 2160
// monitor whole.
inline constexpr int kMaxChildSide = 4096;

// Where our window goes in a host window of that size: all of it, or at most
// kMaxChildSide each way, centred; the host's own background shows around it.
PresentRect childArea(int hostWidth, int hostHeight);

// Window pixel to frame pixel and back, for a frame shown in `area`. Where
// the frame is scaled up, a frame pixel maps to the first window pixel that
// maps back to it.
void windowToFrame(PresentRect area, int frameWidth, int frameHeight, int windowX, int windowY, int* frameX,
                   int* frameY);
void frameToWindow(PresentRect area, int frameWidth, int frameHeight, int frameX, int frameY, int* windowX,
                   int* windowY);

// The black bars around `area` in a window of that size: up to four
// rectangles into `bars`, their number returned.
int letterboxBars(int windowWidth, int windowHeight, PresentRect area, PresentRect bars[4]);

// The window rows [*windowTop, *windowBottom) of a picture scaled into
// `areaHeight` rows that sample frame rows [top, bottom) of `frameHeight`,
// two more each side for the scaler's rounding (those draw the same pixels
// again); relative to the area's top.
void scaledRows(int top, int bottom, int frameHeight, int areaHeight, int* windowTop, int* windowBottom);
