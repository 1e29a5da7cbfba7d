// Settings given on the command line for one run, laid over the stored ones.
#pragma once
#include "scene/saver_settings.h"
#include "shell/shell_state.h"

// Each override that is set (not -1) replaces the stored value.
void applySettingsOverrides(SaverSettings* settings, const SettingsOverrides& overrides);
