// The background: one of two station pictures, revealed and hidden through a
// tiled ordered-dither wipe, 1/16 of the pixels per frame.
#pragma once
#include "render/surface.h"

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

// Resource numbers of the two station pictures and of the wipe strip.
inline constexpr int32_t kBackgroundBitmapIds[2] = {250, 251};
inline constexpr int32_t kWipeStripBitmapId = 240;
inline constexpr int32_t kShowingFrames = 1024;  // with alternation, then fade out

// The surfaces the background works on.
struct BackgroundSurfaces {
    Surface* composite;        // what the frame starts from
    Surface* picture;          // the current station picture
    const Surface* wipeMask;   // the 16 wipe tiles side by side
    PixelFormat format;        // the layout the pictures are drawn in
};

// Set-up, right after the picture surface is made: picks the first picture
// (from the settings' background choice) and draws it.
void setupBackgroundPicture(BackgroundState& state, int16_t backgroundChoice, Surface& picture,
                            const PixelFormat& format);
// Set-up, right after the wipe surface is made: draws the 16 wipe tiles into it.
void setupWipeMask(Surface& wipeMask, const PixelFormat& format);
// Once per frame, first: advances the phase and brings the composite (and at a
// change of picture the picture) up to date.
void stepBackground(BackgroundState& state, int16_t backgroundChoice, const BackgroundSurfaces& surfaces);
// ANDs wipe tile `tile` (0..15) over every 32 x 32 cell of the composite.
void applyWipeTile(Surface& composite, const Surface& wipeMask, int32_t tile);
