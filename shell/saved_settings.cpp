/*
 * Holds the defaults until a successful GetRegData overwrites them.
 */
#include "shell/saved_settings.h"

SaverSettings gSettings = kDefaultSettings;
