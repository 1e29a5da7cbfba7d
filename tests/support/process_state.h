// Puts the process-wide state of the shell and the scene back to program
// start, on a fresh scripted platform.
#pragma once
#include "platform/scripted/scripted_platform.h"
#include "scene/scene.h"
#include "shell/saved_settings.h"
#include "shell/shell_state.h"

#include <cstring>
#include <memory>

inline void resetProcessState() {
    teardownScene(gSaverScene);  // frees the music, the sheet and every surface a test left behind
    std::memset(&gSaverScene, 0, sizeof gSaverScene);
    gShell = ShellState{};
    gSettings = kDefaultSettings;
    scripted::reset();
}
