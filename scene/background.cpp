#include "scene/background.h"

#include "render/bitmap_resource.h"
#include "render/blit.h"
#include "scene/scene_state.h"
#include "shell/saver_settings.h"
#include "shell/shell_state.h"

BackgroundState gBackground;

namespace {

constexpr int32_t kTileSize = 32;
constexpr int32_t kLastTile = 15;
constexpr int32_t kAllTiles = 16;
constexpr int16_t kAlternate = 2;

// The settings dialog only offers 0, 1 and 2; any other stored value would
// index past the picture table, so it counts as alternation.
int16_t backgroundChoice() {
    int16_t choice = gSettings.backgroundChoice;
    return (choice == 0 || choice == 1) ? choice : kAlternate;
}

void drawCurrentPicture(InstanceHandle instance) {
    drawBitmapResource(instance, sceneSurface(BackgroundPicture).dc, 0, 0,
                       kBackgroundBitmapIds[gBackground.currentBackground & 1]);
}

}  // namespace

void setupBackgroundPicture(InstanceHandle instance) {
    int16_t choice = backgroundChoice();
    if (choice != kAlternate) gBackground.currentBackground = choice;
    drawCurrentPicture(instance);
}

void setupWipeMask(InstanceHandle instance) {
    drawBitmapResource(instance, sceneSurface(WipeMask).dc, 0, 0, kWipeStripBitmapId);
}

void applyWipeTile(int32_t tile) {
    Surface& composite = sceneSurface(Composite);
    Surface& wipe = sceneSurface(WipeMask);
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

void stepBackground() {
    Surface& composite = sceneSurface(Composite);
    if (!surfaceBits(composite) || !surfaceBits(sceneSurface(BackgroundPicture))) return;  // no scene set up
    switch (gBackground.phase) {
        case FadingIn:
            copyWords(composite.image->bits, sceneSurface(BackgroundPicture).image->bits,
                      surfaceWordCount(sceneSurface(BackgroundPicture)));
            if (gBackground.phaseStep >= kAllTiles) {
                gBackground.phase = Showing;
                gBackground.phaseStep = 0;
            } else {
                int32_t tile = gBackground.phaseStep;
                gBackground.phaseStep += 1;
                applyWipeTile(tile);
            }
            break;
        case Showing:
            if (backgroundChoice() != kAlternate) break;  // a chosen picture stays for the whole run
            gBackground.phaseStep += 1;
            if (gBackground.phaseStep >= kShowingFrames) {
                gBackground.phaseStep = kLastTile;
                gBackground.phase = FadingOut;
            }
            break;
        case FadingOut:
            // The picture is not copied again: each lower tile's white pixels
            // lie within the previous one's, so the tiles accumulate to
            // "picture AND tile k".
            if (gBackground.phaseStep != 0) {
                int32_t tile = gBackground.phaseStep;
                gBackground.phaseStep -= 1;
                applyWipeTile(tile);
            } else {
                // A frame of its own: black, then the other picture.
                fillWords(composite.image->bits, 0, surfaceWordCount(composite));
                gBackground.currentBackground = (gBackground.currentBackground - 1) & 1;
                drawCurrentPicture(gShell.instance);
                gBackground.phase = FadingIn;
            }
            break;
    }
}
