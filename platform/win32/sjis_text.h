// The program's texts are Shift_JIS bytes; the window system is given them as
// UTF-16 so that they read the same whatever the system's own code page is.
#pragma once
#include <cstddef>

// Converts the zero-terminated `sjis` into `wide` (at most `capacity`
// characters, terminator included; a longer text is cut). Returns `wide`.
wchar_t* sjisToWide(const char* sjis, wchar_t* wide, int capacity);
