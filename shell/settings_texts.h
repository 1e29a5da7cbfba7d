// Where the settings are stored; not texts people read.
#pragma once

#define SETTINGS_KEY ".Default\\ScreenSaver\\Snowlark"
#define SETTINGS_VALUE "setupdata"
