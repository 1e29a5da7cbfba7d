// Reading and writing the saver's settings in the per-user settings store.
#pragma once
#include "scene/saver_settings.h"

void setDefaultSettings(SaverSettings* settings);  // kDefaultSettings
// 1 when the key opened: the settings then hold the stored value, or the
// defaults when no usable value is stored. 0 when the key cannot be opened;
// the settings are left as they were.
int GetRegData(SaverSettings* settings, const char* valueName);
// 1 when the key opened and the value was handed to the store, 0 otherwise.
int SetRegData(const SaverSettings* settings, const char* valueName);
