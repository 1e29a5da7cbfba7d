#include "scene/background.h"

#include "render/bitmap_resource.h"
#include "render/blit.h"

namespace {

constexpr int32_t kTileSize = 32;
constexpr int32_t kLastTile = 15;
constexpr int32_t kAllTiles = 16;
constexpr int16_t kAlternate = 2;

// The settings dialog only offers 0, 1 and 2; any other stored value would
// index past the picture table, so it counts as alternation.
int16_t pictureChoice(int16_t backgroundChoice) {
    return (backgroundChoice == 0 || backgroundChoice == 1) ? backgroundChoice : kAlternate;
}

void drawCurrentPicture(const BackgroundState& state, Surface& picture, const PixelFormat& format) {
    drawBitmapResource(format, picture.dc, 0, 0, kBackgroundBitmapIds[state.currentBackground & 1]);
}

}  // namespace

void setupBackgroundPicture(BackgroundState& state, int16_t backgroundChoice, Surface& picture,
                            const PixelFormat& format) {
    int16_t choice = pictureChoice(backgroundChoice);
    if (choice != kAlternate) state.currentBackground = choice;
    drawCurrentPicture(state, picture, format);
}

void setupWipeMask(Surface& wipeMask, const PixelFormat& format) {
    drawBitmapResource(format, wipeMask.dc, 0, 0, kWipeStripBitmapId);
}

void applyWipeTile(Surface& composite, const Surface& wipe, int32_t tile) {
    uint16_t* dst = surfaceBits(composite);
    const uint16_t* src = surfaceBits(wipe);
    if (!dst || !src) return;
    const int32_t width = surfaceWidth(composite), height = surfaceHeight(composite);
    const int32_t wipeWidth = surfaceWidth(wipe), wipeHeight = surfaceHeight(wipe);
    for (int32_t y = 0; y + kTileSize <= height; y += kTileSize)
        for (int32_t x = 0; x + kTileSize <= width; x += kTileSize)
            blitAndMask(dst, width, height, x, y, nullptr, -1, 1, src, wipeWidth, wipeHeight, kTileSize * tile, 0,
                        kTileSize, kTileSize, 1);
}

void stepBackground(BackgroundState& state, int16_t backgroundChoice, const BackgroundSurfaces& surfaces) {
    Surface& composite = *surfaces.composite;
    Surface& picture = *surfaces.picture;
    const Surface& wipe = *surfaces.wipeMask;
    if (!surfaceBits(composite) || !surfaceBits(picture)) return;  // no scene set up
    switch (state.phase) {
        case FadingIn:
            copyWords(composite.image->bits, picture.image->bits, surfaceWordCount(picture));
            if (state.phaseStep >= kAllTiles) {
                state.phase = Showing;
                state.phaseStep = 0;
            } else {
                int32_t tile = state.phaseStep;
                state.phaseStep += 1;
                applyWipeTile(composite, wipe, tile);
            }
            break;
        case Showing:
            if (pictureChoice(backgroundChoice) != kAlternate) break;  // a chosen picture stays for the whole run
            state.phaseStep += 1;
            if (state.phaseStep >= kShowingFrames) {
                state.phaseStep = kLastTile;
                state.phase = FadingOut;
            }
            break;
        case FadingOut:
            // The picture is not copied again: each lower tile's white pixels
            // lie within the previous one's, so the tiles accumulate to
            // "picture AND tile k".
            if (state.phaseStep != 0) {
                int32_t tile = state.phaseStep;
                state.phaseStep -= 1;
                applyWipeTile(composite, wipe, tile);
            } else {
                // A frame of its own: black, then the other picture.
                fillWords(composite.image->bits, 0, surfaceWordCount(composite));
                state.currentBackground = (state.currentBackground - 1) & 1;
                drawCurrentPicture(state, picture, surfaces.format);
                state.phase = FadingIn;
            }
            break;
    }
}
