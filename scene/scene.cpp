#include "scene/scene.h"

#include "characters/actor.h"
#include "characters/character_sheet.h"
#include "music/scene_music.h"
#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/windowing.h"
#include "render/pixel_format.h"
#include "scene/background.h"
#include "scene/scene_state.h"
#include "scene/scene_texts.h"
#include "shell/saver_settings.h"
#include "shell/settings_store.h"
#include "shell/settings_texts.h"
#include "shell/shell_state.h"
#include "snow/flake_drawing.h"
#include "snow/flake_sprites.h"
#include "snow/flakes.h"
#include "snow/ground.h"
#include "snow/random.h"
#include "snow/wind_field.h"

SceneState gScene;

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr uint32_t kFramePeriodMs = 50;

int createSceneSurface(int id, int width, int height, const char* failureText) {
    if (createSurface(&gScene.surfaces[id], 16, width, height)) return 1;
    platMessageBox(0, failureText, CAPTION_DIB_CREATE);
    return 0;
}

}  // namespace

int setupScene(WindowHandle window, InstanceHandle instance) {
    (void)instance;
    if (!GetRegData(&gSettings, SETTINGS_VALUE)) return 0;  // logged by the store
    gScene.frameCounter = 0;
    platGetCursorPos(&gShell.startCursorPos);
    platShowCursor(0);
    platChangeDisplayMode(kScreenWidth, kScreenHeight, 16);  // refused is fine: the copy converts
    platUpdateAllWindows();
    seedRandom((uint32_t)platTimeSeconds());

    gScene.font = platCreateFont(16, 400, FONT_FACE_MINCHO);
    if (!gScene.font) {
        platMessageBox(0, TEXT_FONT_FAILED, CAPTION_FONT_CREATE);
        return 0;
    }
    platMoveWindow(window, 0, 0, kScreenWidth, kScreenHeight);

    if (!createSceneSurface(BackBuffer, kScreenWidth, kScreenHeight, TEXT_SURFACE_FAILED)) return 0;
    probePixelFormat(gScene.surfaces[BackBuffer].dc, gScene.surfaces[BackBuffer].image, 16);
    if (!createSceneSurface(Composite, kScreenWidth, kScreenHeight, TEXT_SURFACE_FAILED)) return 0;
    if (!createSceneSurface(BackgroundPicture, kScreenWidth, kScreenHeight, TEXT_SURFACE_FAILED)) return 0;
    setupBackgroundPicture(instance);

    if (!createSceneSurface(GroundStrip, kScreenWidth, 30, TEXT_SURFACE00_FAILED)) return 0;
    if (!createSceneSurface(WipeMask, 512, 32, TEXT_SURFACE00_FAILED)) return 0;
    setupWipeMask(instance);
    for (int id = FlakeSpriteFirst; id <= FlakeSpriteLast; ++id)
        if (!createSceneSurface(id, 28, 28, TEXT_SURFACE00_FAILED)) return 0;
    buildFlakeSprites();

    if (!loadCharacterSheet(instance)) return 0;  // it has shown its own message, if any
    resetActor(&gActors[0]);
    resetActor(&gActors[1]);  // also when characters are not shown
    if (!startSceneMusic(gSettings.playMusic, &gScene.sequencer)) return 0;  // the song resource is missing

    gShell.frameTimer = platSetTimer(window, 0, kFramePeriodMs);
    return 1;
}

void drawFrame(WindowHandle window, InstanceHandle instance) {
    (void)window;
    (void)instance;
    Surface& back = gScene.surfaces[BackBuffer];
    if (!surfaceBits(back)) return;
    stepBackground();
    copyWords(back.image->bits, gScene.surfaces[Composite].image->bits, surfaceWordCount(gScene.surfaces[Composite]));
    if ((gScene.frameCounter & 1) == 0) spawnScheduledFlake();  // every other frame, the first included
    updateWindField();
    moveFlakes();
    drawFlakes(gSettings.showCharacters);
    if (gSettings.showCharacters) {
        stepActors();  // the farther one first, the nearer one over it
        compositeGroundStrip();  // the settled snow over everything but fresh tracks
    }
    platPresent(gShell.windowDc, back.dc, kScreenWidth, kScreenHeight);
    gScene.frameCounter += 1;
}

void teardownScene(WindowHandle window) {
    (void)window;
    stopSceneMusic(&gScene.sequencer);
    destroyCharacterSheet(&gCharacterSheet);
    for (int id = 0; id < SurfaceSlotCount; ++id) destroySurface(&gScene.surfaces[id]);
    if (gScene.font) {
        platDeleteFont(gScene.font);
        gScene.font = 0;
    }
    platRestoreDisplayMode();
    platUpdateAllWindows();
}
