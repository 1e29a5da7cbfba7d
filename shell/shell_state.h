// The shell's process-wide fields, zero at program start.
#pragma once
#include "platform/handles.h"
#include "scene/scene_state.h"
#include "texts/texts.h"

#include <cstdint>

enum SaverMode : int16_t {
    Configure = 0,
    Preview = 1,
    Saver = 2,
    ChangePassword = 3,
    Hosted = 4,  // the whole scene inside a window that a screen saver host hands over
    InstallXscreensaver = 5,  // --install-xscreensaver: list the hack in ~/.xscreensaver
    ShowHelp = 6,             // --help: the usage on standard output
    ShowVersion = 7,          // --version: the name and version
};

// Settings given on the command line; -1 keeps the stored value.
struct SettingsOverrides {
    int16_t showCharacters;
    int16_t backgroundChoice;
    int16_t playMusic;
};

struct ShellState {
    InstanceHandle instance;
    SaverMode saverMode;
    WindowHandle hostWindow;
    WindowHandle saverWindow;
    DcHandle windowDc;
    int16_t previewSize[2];  // width, height given to the window at creation
    Point32 startCursorPos;
    int32_t appActive;
    uint16_t mouseMoveCount;
    uintptr_t frameTimer;
    int32_t timerDepth;
    SettingsOverrides overrides;
    // A hosted copy whose music another copy plays: it takes the music over
    // when that copy goes. The command line's own music override is kept.
    int32_t musicWaiting;
    int16_t musicOverride;
    uint32_t musicRetryTicks;
    Language language;         // the user's, as the platform reports it at start
    const TextTable* texts = &kEnglishTexts;  // that language's texts
};

extern ShellState gShell;

// The saver's scene: set up with its window, drawn on its timer, torn down
// when it goes.
extern Scene gSaverScene;

// The window class whose presence marks a running saver.
inline constexpr const char* kSaverClassName = "saver.gwp";
// Held by the one hosted copy on a display that plays the music.
inline constexpr const char* kMusicLockName = "music";
