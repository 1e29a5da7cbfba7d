#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/user_files.h"
#include "platform/user_language.h"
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
#include "shell/terminal_text.h"
#include "texts/texts.h"

#include <cstdio>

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

enum SceneStart { SceneUp, SceneFailed, StoreRefused };

// Sets the saver's scene up in its window; the shell keeps what its close
// rules and its teardown need.
SceneStart setupSaverScene() {
    SaverSettings settings;
    if (!sceneSettings(&settings)) return StoreRefused;
    const int ok = setupScene(gSaverScene, settings, gShell.saverWindow, gShell.windowDc, *gShell.texts);
    // The scene runs silent without its MIDI device; nobody sees why but here.
    if (const uint32_t failure = sceneMusicOpenFailure(gSaverScene.sequencer))
        writeErrorLog(textOf(*gShell.texts, TextLogMidiOutOpenFailed), (unsigned)failure);
    gShell.startCursorPos = gSaverScene.startCursorPos;
    gShell.frameTimer = gSaverScene.frameTimer;
    return ok ? SceneUp : SceneFailed;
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
                                           gShell.hostWindow, width, height, textOf(*gShell.texts, TextSaverWindowTitle));
    if (!window) return 1;
    gShell.saverWindow = window;
    gShell.windowDc = platGetWindowDc(window);
    if (isPreview) return 0;
    switch (setupSaverScene()) {
    case SceneUp: return 0;
    case StoreRefused: return 2;
    default: return 1;
    }
}

int createHostedWindow() {
    if (!platRegisterClass(kSaverClassName, saverWindowProc)) return 2;
    int width = 0;
    int height = 0;
    if (!platGetWindowSize(gShell.hostWindow, &width, &height)) return 1;
    WindowHandle window =
        platCreateWindow(kSaverClassName, WindowKindHosted, gShell.hostWindow, width, height, textOf(*gShell.texts, TextSaverWindowTitle));
    if (!window) return 1;
    gShell.saverWindow = window;
    gShell.windowDc = platGetWindowDc(window);
    switch (setupSaverScene()) {
    case SceneUp: return 0;
    case StoreRefused: return 3;
    default: return 2;
    }
}

void takeOverMusic() {
    // About once a second at the scene's 20 frames a second: a lock is cheap
    // to try, and the copy that played may have been killed outright.
    if (!gShell.musicWaiting || ++gShell.musicRetryTicks % 20 != 0) return;
    SaverSettings wanted = gSettings;
    SettingsOverrides overrides = gShell.overrides;
    overrides.playMusic = gShell.musicOverride;
    applySettingsOverrides(&wanted, overrides);
    if (!wanted.playMusic) {
        gShell.musicWaiting = 0;  // this copy would stay silent anyway
        return;
    }
    if (!platClaimSaverLock(kMusicLockName)) return;
    gShell.musicWaiting = 0;
    gSaverScene.settings.playMusic = wanted.playMusic;
    startSceneMusic(&gSaverScene.sequencer, 1);
}

namespace {

// A start-up error in the user's language, for the terminal.
void reportStartError(TextKey key, WindowHandle window) {
    TerminalText text;
    platReportStartError(terminalText(*gShell.texts, key, text), window);
}

// The usage in the user's language.
void printUsage(int isError) {
    TerminalText usage;
    platPrintLine(isError, terminalText(*gShell.texts, TextUsage, usage));
}

// A window id that names no window to draw in: a preview says so in a line
// and a message box, a hosted scene in the line alone. Exit code 1.
int refuseWindow() {
    reportStartError(TextStartNotDrawable, gShell.hostWindow);
    if (gShell.saverMode == Preview)
        platMessageBox(0, textOf(*gShell.texts, TextWindowFailed), textOf(*gShell.texts, TextCaptionInitError));
    return 1;
}

// Hosts start one copy per screen or monitor; only one of them on a display
// plays the music. No single-instance lock: the host decides how many run.
int runHosted() {
    if (!platClaimSaverLock(kMusicLockName)) {
        gShell.musicWaiting = 1;
        gShell.musicOverride = gShell.overrides.playMusic;
        gShell.overrides.playMusic = 0;
    }
    switch (createHostedWindow()) {
    case 0:
        return -1;
    case 1:
        return refuseWindow();
    case 3:
        reportStartError(TextStartStoreRefused, gShell.hostWindow);
        return 1;
    default:
        reportStartError(TextStartSceneFailed, gShell.hostWindow);
        return 1;
    }
}

}  // namespace

int saverMain(InstanceHandle instance, const char* commandLine) {
    gShell.instance = instance;
    gShell.language = platUserLanguage();
    gShell.texts = &textTable(gShell.language);
    int parsed = parseCommandLine(commandLine);
    if (parsed == 1 || parsed == 2) {
        // The format is converted alone: the command line is in the
        // terminal's encoding already.
        TerminalText format;
        char line[1024];
        snprintf(line, sizeof line, terminalText(*gShell.texts, TextStartBadCommandLine, format), commandLine);
        platReportStartError(line, 0);
        printUsage(1);
        return 2;
    }
    // No window drawn into: neither the foreground one nor the root window.
    if (parsed == 3) return refuseWindow();
    // The hosted mode is started by its host, which stops it; a running
    // full-screen saver does not keep it from drawing, nor the help from
    // being read.
    const bool besideSaver = gShell.saverMode == Hosted || gShell.saverMode == ShowHelp || gShell.saverMode == ShowVersion;
    if (!besideSaver && platFindSaverWindow(kSaverClassName)) return 0;

    switch (gShell.saverMode) {
    case ShowHelp:
        printUsage(0);
        return 0;
    case ShowVersion:
        platPrintLine(0, "snowlark " SNOWLARK_VERSION_TEXT);
        return 0;
    case Configure:
        platDialogBox(kSettingsDialogId, gShell.hostWindow, settingsDialogProc, gShell.language);
        return 0;
    case ChangePassword:
        changeScreenSaverPassword(gShell.hostWindow);
        return 0;
    case InstallXscreensaver:
        return installXscreensaver(*gShell.texts);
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
        int created = createSaverWindow(gShell.saverMode == Preview);
        if (created == 2) {
            reportStartError(TextStartStoreRefused, 0);
            platMessageBox(0, textOf(*gShell.texts, TextStoreRefused), textOf(*gShell.texts, TextCaptionInitError));
            return 0;
        }
        if (created != 0) {
            // A preview given an id that is no window of ours to draw in
            // fails for its host to see.
            if (gShell.saverMode == Preview) return refuseWindow();
            platMessageBox(0, textOf(*gShell.texts, TextWindowFailed), textOf(*gShell.texts, TextCaptionInitError));
            return 0;
        }
        break;
    }

    WindowMessage message;
    while (platGetMessage(&message)) platDispatchMessage(&message);
    return (int)message.wParam;
}
