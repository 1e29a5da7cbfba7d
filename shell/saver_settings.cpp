/*
 * Starts with characters on, backgrounds alternating and music on.
 */
#include "shell/saver_settings.h"

SaverSettings gSettings = {1, 2, 1};
