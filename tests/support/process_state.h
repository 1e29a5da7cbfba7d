// Puts the process-wide state of the shell and the scene back to program
// start, on a fresh scripted platform.
#pragma once
#include "characters/actor.h"
#include "characters/character_sheet.h"
#include "platform/scripted/scripted_platform.h"
#include "render/pixel_format.h"
#include "scene/scene.h"
#include "scene/scene_state.h"
#include "shell/saver_settings.h"
#include "shell/shell_state.h"

inline void resetProcessState() {
    teardownScene(0);  // frees the music, the sheet and every surface a test left behind
    destroyCharacterSheet(&gCharacterSheet);
    for (Actor& a : gActors) a = Actor{};
    gScene = SceneState{};
    gShell = ShellState{};
    gPixelFormat = PixelFormat{};
    gSettings = SaverSettings{1, 2, 1};
    scripted::reset();
}
