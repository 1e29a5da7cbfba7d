// Conversion of the program's Shift_JIS texts for the desktop toolkits.
#pragma once
#include <string>

std::string sjisToUtf8(const char* sjis);
