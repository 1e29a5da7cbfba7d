// Start-up, mode selection and the saver window.
#pragma once
#include "platform/handles.h"

// The program's entry: the command line without the program name. Returns
// the process exit code.
int saverMain(InstanceHandle instance, const char* commandLine);
// 0 mode chosen, 1 no switch, 2 a bad argument, 3 a mode that draws into a
// window given no window id (`saverMode` is set to it).
int parseCommandLine(const char* commandLine);
// The saver or preview window and its scene: 0 ok, 1 failed, 2 the settings
// store refused (the scene was not set up).
int createSaverWindow(int isPreview);
// The scene inside the host window of the hosted mode. 0 ok, 1 no such
// window, 2 the scene could not be set up, 3 the settings store refused.
int createHostedWindow();
// On a hosted copy's frame: takes the music over once the copy that played
// it is gone, when this copy's settings want music.
void takeOverMusic();
intptr_t saverWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
