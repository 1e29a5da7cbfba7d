// Conversion of the program's Shift_JIS texts for the toolkits and terminals,
// which speak UTF-8.
#pragma once
#include <string>

std::string sjisToUtf8(const char* sjis);
