// The language the POSIX locale environment asks for (texts/texts.h rules).
#pragma once
#include "texts/texts.h"

Language environmentLanguage();
