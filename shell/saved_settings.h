// The process's one settings record: what the settings dialog shows and
// stores, and what the saver reads before it sets up its scene.
#pragma once
#include "scene/saver_settings.h"

extern SaverSettings gSettings;
