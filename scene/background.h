// The background: one of two station pictures, revealed and hidden through a
// tiled ordered-dither wipe, 1/16 of the pixels per frame.
#pragma once
#include "platform/handles.h"
#include <cstdint>

enum BackgroundPhase : int16_t {
    FadingIn = 0,
    Showing = 1,
    FadingOut = 2,
};

struct BackgroundState {
    BackgroundPhase phase;
    int32_t phaseStep;          // FadingIn: next tile 0..16; Showing: frames shown; FadingOut: next tile 15..0
    int32_t currentBackground;  // 0 or 1: index into the picture table
};

// Zero at program start; set-up does not reset it.
extern BackgroundState gBackground;

// Resource numbers of the two station pictures and of the wipe strip.
inline constexpr int32_t kBackgroundBitmapIds[2] = {250, 251};
inline constexpr int32_t kWipeStripBitmapId = 240;
inline constexpr int32_t kShowingFrames = 1024;  // with alternation, then fade out

// Set-up, right after BackgroundPicture is created: picks the first picture
// and draws it.
void setupBackgroundPicture(InstanceHandle instance);
// Set-up, right after WipeMask is created: draws the 16 wipe tiles into it.
void setupWipeMask(InstanceHandle instance);
// Once per frame, first: advances the phase and brings Composite (and at a
// change of picture BackgroundPicture) up to date.
void stepBackground();
// ANDs wipe tile `tile` (0..15) over every 32 x 32 cell of Composite.
void applyWipeTile(int32_t tile);
