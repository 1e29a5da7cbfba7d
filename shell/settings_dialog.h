// The settings dialog (dialog resource 101) and its procedure.
#pragma once
#include "platform/handles.h"

inline constexpr int kSettingsDialogId = 101;
inline constexpr int kBackgroundCombo = 1000;
inline constexpr int kCharactersCheck = 1005;
inline constexpr int kMusicCheck = 1007;

intptr_t settingsDialogProc(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
