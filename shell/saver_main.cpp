#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/windowing.h"
#include "render/screen_geometry.h"
#include "scene/scene.h"
#include "shell/password.h"
#include "shell/saved_settings.h"
#include "shell/settings_dialog.h"
#include "shell/settings_store.h"
#include "shell/settings_texts.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "shell/shell_texts.h"

ShellState gShell;
Scene gSaverScene;

namespace {

// The settings the scene is set up with: the stored ones, read into the
// process's settings record; anything that overrides them for one run is laid
// over the copy handed on. 0 when the store cannot be opened (logged there).
int sceneSettings(SaverSettings* settings) {
    if (!GetRegData(&gSettings, SETTINGS_VALUE)) return 0;
    *settings = gSettings;
    return 1;
}

// Sets the saver's scene up in its window; the shell keeps what its close
// rules and its teardown need.
int setupSaverScene() {
    SaverSettings settings;
    if (!sceneSettings(&settings)) return 0;
    const int ok = setupScene(gSaverScene, settings, gShell.saverWindow, gShell.windowDc);
    gShell.startCursorPos = gSaverScene.startCursorPos;
    gShell.frameTimer = gSaverScene.frameTimer;
    return ok;
}

}  // namespace

int createSaverWindow(int isPreview) {
    if (!platRegisterClass(kSaverClassName, saverWindowProc)) return 1;
    int width = kScreenWidth;
    int height = kScreenHeight;
    if (isPreview) {
        width = 0;
        height = 0;
        platGetWindowSize(gShell.hostWindow, &width, &height);
    }
    gShell.previewSize[0] = (int16_t)width;
    gShell.previewSize[1] = (int16_t)height;
    WindowHandle window = platCreateWindow(kSaverClassName, isPreview ? WindowKindPreview : WindowKindSaver,
                                           gShell.hostWindow, width, height, SAVER_WINDOW_TITLE);
    if (!window) return 1;
    gShell.saverWindow = window;
    gShell.windowDc = platGetWindowDc(window);
    if (isPreview) return 0;
    return setupSaverScene() ? 0 : 1;
}

int saverMain(InstanceHandle instance, const char* commandLine) {
    gShell.instance = instance;
    if (platFindSaverWindow(kSaverClassName)) return 0;
    if (parseCommandLine(commandLine) != 0) return 0;

    switch (gShell.saverMode) {
    case Configure:
        platDialogBox(kSettingsDialogId, 0, settingsDialogProc);
        return 0;
    case ChangePassword:
        changeScreenSaverPassword(gShell.hostWindow);
        return 0;
    case Preview:
    case Saver:
        // Two savers started at the same moment: the one that loses the lock
        // behaves as if it had found the other's window.
        if (gShell.saverMode == Saver && !platClaimSaverLock(kSaverClassName)) return 0;
        if (createSaverWindow(gShell.saverMode == Preview) != 0) {
            platMessageBox(0, TEXT_WINDOW_FAILED, CAPTION_INIT_ERROR);
            return 0;
        }
        break;
    }

    WindowMessage message;
    while (platGetMessage(&message)) platDispatchMessage(&message);
    return (int)message.wParam;
}
