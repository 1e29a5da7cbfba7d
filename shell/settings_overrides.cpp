/*
 * Lays one run's command-line choices over a settings record; 0 is a real choice, so only
 * negatives keep the stored value.
 */
#include "shell/settings_overrides.h"

void applySettingsOverrides(SaverSettings* settings, const SettingsOverrides& overrides) {
    if (overrides.showCharacters >= 0) settings->showCharacters = overrides.showCharacters;
    if (overrides.backgroundChoice >= 0) settings->backgroundChoice = overrides.backgroundChoice;
    if (overrides.playMusic >= 0) settings->playMusic = overrides.playMusic;
}
