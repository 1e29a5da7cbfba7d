#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/windowing.h"
#include "scene/scene.h"
#include "shell/install_xscreensaver.h"
#include "shell/password.h"
#include "shell/settings_dialog.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "shell/shell_texts.h"

ShellState gShell;

int createSaverWindow(int isPreview) {
    if (!platRegisterClass(kSaverClassName, saverWindowProc)) return 1;
    int width = 640;
    int height = 480;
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
    return setupScene(gShell.saverWindow, gShell.instance) ? 0 : 1;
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
    case InstallXscreensaver:
        return installXscreensaver();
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
