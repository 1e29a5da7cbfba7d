/*
 * Builds the full-screen snow scene, draws it frame by frame and takes it down, with the Scene
 * record carrying everything between these steps. Set-up works in dependency order and returns 0
 * at the first failure, leaving what exists so far for the teardown. Each frame is composed in the
 * back buffer from back to front: the background, the flakes, then actors and settled snow when
 * characters are shown. The finished frame is presented last.
 */
#include "scene/scene.h"

#include "music/scene_music.h"
#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/windowing.h"
#include "render/pixel_format.h"
#include "render/screen_geometry.h"
#include "scene/scene_texts.h"
#include "snow/flake_drawing.h"
#include "snow/ground.h"
#include "snow/random.h"
#include "texts/texts.h"

namespace {

constexpr uint32_t kFramePeriodMs = 50;
// 512 by 32 pixels hold sixteen 32 by 32 squares in one row: 16 * 32 = 512.
constexpr int32_t kWipeWidth = 512;
constexpr int32_t kWipeHeight = 32;

int createSceneSurface(Surface* surface, int width, int height, TextKey failure, const TextTable& texts) {
    if (createSurface(surface, 16, width, height, texts)) return 1;
    platMessageBox(0, textOf(texts, failure), textOf(texts, TextCaptionDibCreate));
    return 0;
}

}  // namespace

int setupScene(Scene& scene, const SaverSettings& settings, WindowHandle window, DcHandle windowDc, const TextTable& texts) {
    scene.settings = settings;
    scene.windowDc = windowDc;
    scene.frameCounter = 0;
    // Read before the mode change, so the position belongs to the old screen mode.
    platGetCursorPos(&scene.startCursorPos);
    platShowCursor(0);
    platChangeDisplayMode(kScreenWidth, kScreenHeight, 16);  // refused is fine: the copy converts
    platUpdateAllWindows();
    seedRandom((uint32_t)platTimeSeconds());

    scene.font = platCreateFont(16, 400, FONT_FACE_MINCHO);
    if (!scene.font) {
        platMessageBox(0, textOf(texts, TextFontFailed), textOf(texts, TextCaptionFontCreate));
        return 0;
    }
    platMoveWindow(window, 0, 0, kScreenWidth, kScreenHeight);

    if (!createSceneSurface(&scene.backBuffer, kScreenWidth, kScreenHeight, TextSceneSurfaceFailed, texts)) return 0;
    // The back buffer has to exist before its format can be measured, and the picture, wipe mask,
    // sprites and character sheet below are built with the result, so this cannot move further
    // down.
    probePixelFormat(scene.backBuffer.dc, scene.backBuffer.image, 16, &scene.pixelFormat);
    if (!createSceneSurface(&scene.composite, kScreenWidth, kScreenHeight, TextSceneSurfaceFailed, texts)) return 0;
    if (!createSceneSurface(&scene.backgroundPicture, kScreenWidth, kScreenHeight, TextSceneSurfaceFailed, texts)) return 0;
    setupBackgroundPicture(scene.background, settings.backgroundChoice, scene.backgroundPicture, scene.pixelFormat);

    if (!createSceneSurface(&scene.groundStrip, kScreenWidth, kGroundRows, TextSceneSurface00Failed, texts)) return 0;
    if (!createSceneSurface(&scene.wipeMask, kWipeWidth, kWipeHeight, TextSceneSurface00Failed, texts)) return 0;
    setupWipeMask(scene.wipeMask, scene.pixelFormat);
    for (Surface& glow : scene.flakeSprites.glow)
        if (!createSceneSurface(&glow, FlakeSpriteSize, FlakeSpriteSize, TextSceneSurface00Failed, texts)) return 0;
    buildFlakeSprites(scene.flakeSprites, scene.pixelFormat);

    // The loader has shown its own message, if any.
    if (!loadCharacterSheet(&scene.sheet, &scene.sheetPicture, scene.pixelFormat, texts)) return 0;
    resetActor(&scene.actors[0]);
    resetActor(&scene.actors[1]);  // also when characters are not shown
    if (!startSceneMusic(&scene.sequencer, settings.playMusic)) return 0;  // the song resource is missing

    // Started last, so a set-up that fails above leaves no new timer ticking over a half-built
    // scene. 50 ms asks for 20 frames a second.
    scene.frameTimer = platSetTimer(window, 0, kFramePeriodMs);
    return 1;
}

void drawFrame(Scene& scene) {
    Surface& back = scene.backBuffer;
    if (!surfaceBits(back)) return;
    stepBackground(scene.background, scene.settings.backgroundChoice,
                   BackgroundSurfaces{&scene.composite, &scene.backgroundPicture, &scene.wipeMask, scene.pixelFormat});
    // The copy replaces the whole previous frame, so flakes and actors are drawn afresh and do not
    // pile up. The word count is the composite's; it fits because the back buffer is created with
    // the same size and depth.
    copyWords(back.image->bits, scene.composite.image->bits, surfaceWordCount(scene.composite));
    if ((scene.frameCounter & 1) == 0) spawnScheduledFlake(scene.flakes);  // every other frame, the first included
    updateWindField(scene.wind);
    moveFlakes(scene.flakes, scene.wind);
    drawFlakes(back, scene.groundStrip, scene.flakes, scene.flakeSprites, scene.pixelFormat,
               scene.settings.showCharacters);
    if (scene.settings.showCharacters) {
        // The farther actor first, the nearer one over it.
        stepActors(scene.actors, *scene.sheet,
                   ActorCanvas{&back, &scene.groundStrip, &scene.sheetPicture, scene.pixelFormat});
        // The settled snow over everything but fresh tracks.
        compositeGroundStrip(back, scene.groundStrip, scene.pixelFormat);
    }
    platPresent(scene.windowDc, back.dc, kScreenWidth, kScreenHeight);
    scene.frameCounter += 1;
}

void teardownScene(Scene& scene) {
    stopSceneMusic(&scene.sequencer);
    destroyCharacterSheet(&scene.sheet);
    Surface* surfaces[] = {&scene.backBuffer, &scene.composite, &scene.groundStrip, &scene.sheetPicture,
                           &scene.wipeMask,   &scene.backgroundPicture};
    // The list is walked whole even after a set-up that stopped early, so it can include surfaces
    // that were not created.
    for (Surface* surface : surfaces) destroySurface(surface);
    for (Surface& glow : scene.flakeSprites.glow) destroySurface(&glow);
    // Zeroed once deleted, so a second teardown does not delete the font twice.
    if (scene.font) {
        platDeleteFont(scene.font);
        scene.font = 0;
    }
    platRestoreDisplayMode();
    platUpdateAllWindows();
}
