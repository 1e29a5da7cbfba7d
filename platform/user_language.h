// The language of the user's settings, reported by the platform once at start:
// the desktop reads the locale's environment, Windows its user interface
// language. SNOWLARK_LANGUAGE=en|ja overrides both, for people and tests.
#pragma once
#include "texts/texts.h"

Language platUserLanguage();
