// Reading and writing the saver's settings in the per-user settings store.
#pragma once
#include "scene/saver_settings.h"

void setDefaultSettings(SaverSettings* settings);  // kDefaultSettings
// 1 when the key opened: the settings then hold the stored value, or the
// defaults when no usable value is stored. 0 when the key cannot be opened;
// the settings are left as they were.
int GetRegData(SaverSettings* settings, const char* valueName);
// 1 when the value was stored; 0 when the key cannot be opened or the store
// fails (logged), and the stored value stays as it was.
int SetRegData(const SaverSettings* settings, const char* valueName);
