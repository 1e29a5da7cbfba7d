#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/windowing.h"
#include "music/scene_music.h"
#include "render/screen_geometry.h"
#include "scene/scene.h"
#include "shell/error_log.h"
#include "shell/install_xscreensaver.h"
#include "shell/password.h"
#include "shell/saved_settings.h"
#include "shell/settings_dialog.h"
#include "shell/settings_overrides.h"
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
    applySettingsOverrides(settings, gShell.overrides);
    return 1;
}

// Sets the saver's scene up in its window; the shell keeps what its close
// rules and its teardown need.
int setupSaverScene() {
    SaverSettings settings;
    if (!sceneSettings(&settings)) return 0;
    const int ok = setupScene(gSaverScene, settings, gShell.saverWindow, gShell.windowDc);
    // The scene runs silent without its MIDI device; nobody sees why but here.
    if (const uint32_t failure = sceneMusicOpenFailure(gSaverScene.sequencer))
        writeErrorLog(LOG_MIDIOUTOPEN_FAILED, (unsigned)failure);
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
        // An id that names no window we may draw in: no preview at all.
        if (!platGetWindowSize(gShell.hostWindow, &width, &height)) return 1;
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

int createHostedWindow() {
    if (!platRegisterClass(kSaverClassName, saverWindowProc)) return 2;
    int width = 0;
    int height = 0;
    if (!platGetWindowSize(gShell.hostWindow, &width, &height)) return 1;
    WindowHandle window =
        platCreateWindow(kSaverClassName, WindowKindHosted, gShell.hostWindow, width, height, SAVER_WINDOW_TITLE);
    if (!window) return 1;
    gShell.saverWindow = window;
    gShell.windowDc = platGetWindowDc(window);
    return setupSaverScene() ? 0 : 2;
}

namespace {

// Hosts start one copy per screen or monitor; only one of them on a display
// plays the music. No single-instance lock: the host decides how many run.
int runHosted() {
    if (!platClaimSaverLock(kMusicLockName)) gShell.overrides.playMusic = 0;
    switch (createHostedWindow()) {
    case 0:
        return -1;
    case 1:
        platReportStartError("the window given is not a window that can be drawn in", gShell.hostWindow);
        return 1;
    default:
        platReportStartError("the scene could not be set up", gShell.hostWindow);
        return 1;
    }
}

}  // namespace

int saverMain(InstanceHandle instance, const char* commandLine) {
    gShell.instance = instance;
    int parsed = parseCommandLine(commandLine);
    if (parsed == 2) {
        platReportStartError("bad command line: use -root, -window-id ID, --characters, --no-characters, "
                             "--background 0|1|2, --music, --no-music, or /s, /p ID, /c, /a",
                             0);
        return 1;
    }
    // The hosted mode is started by its host, which stops it; a running
    // full-screen saver does not keep it from drawing.
    if (gShell.saverMode != Hosted && platFindSaverWindow(kSaverClassName)) return 0;
    if (parsed != 0) return 0;

    switch (gShell.saverMode) {
    case Configure:
        platDialogBox(kSettingsDialogId, 0, settingsDialogProc);
        return 0;
    case ChangePassword:
        changeScreenSaverPassword(gShell.hostWindow);
        return 0;
    case InstallXscreensaver:
        return installXscreensaver();
    case Hosted: {
        int failed = runHosted();
        if (failed >= 0) return failed;
        break;
    }
    case Preview:
    case Saver:
        // Two savers started at the same moment: the one that loses the lock
        // behaves as if it had found the other's window.
        if (gShell.saverMode == Saver && !platClaimSaverLock(kSaverClassName)) return 0;
        if (createSaverWindow(gShell.saverMode == Preview) != 0) {
            // A preview given an id that is no window of ours to draw in
            // fails for its host to see.
            if (gShell.saverMode == Preview) {
                platReportStartError("the window given is not a window that can be drawn in", gShell.hostWindow);
                platMessageBox(0, TEXT_WINDOW_FAILED, CAPTION_INIT_ERROR);
                return 1;
            }
            platMessageBox(0, TEXT_WINDOW_FAILED, CAPTION_INIT_ERROR);
            return 0;
        }
        break;
    }

    WindowMessage message;
    while (platGetMessage(&message)) platDispatchMessage(&message);
    return (int)message.wParam;
}
