// The full-screen saver on several monitors: the scene on one of them (the
// primary, or the one with the pointer when none is primary), a black
// window of its own on each other one. Moves and clicks there count as the
// saver's own input. Only on X11: elsewhere the one window is full screen.
#pragma once
#include <SDL.h>

struct SaverLayout {
    SDL_Rect scene;     // where the scene's window goes
    SDL_Rect others[7]; // every other monitor
    int otherCount;
};

// The monitors as they are now. `rootWidth` x `rootHeight` stands in for
// the display when it reports a single monitor whose size lags behind (a
// change of the screen's size just seen); 0 x 0 to use the display's report.
SaverLayout measureSaverLayout(int rootWidth, int rootHeight);
// Shows a black, unmanaged cover on each other monitor, reusing, moving and
// closing covers as the layout changes.
void showCovers(const SaverLayout& layout, const char* title);
void closeCovers();
// Puts the covers back on top (another window was raised over them).
void raiseCovers();
// 1 when the SDL window is a cover; *x, *y its position on the display.
int isCover(Uint32 windowId, int* x, int* y);
