// The program's texts as the terminal shows them, converted before any
// argument is put into them: arguments are in the terminal's encoding already.
#pragma once
#include "texts/texts.h"

#include <cstdint>

// Room for the longest text (the usage) three times over: a Shift_JIS byte
// becomes at most three bytes of UTF-8.
constexpr uint32_t kTerminalTextMax = 8192;

struct TerminalText {
    char text[kTerminalTextMax];
};

// The table's text for `key`, converted into `buffer`; returns buffer.text.
const char* terminalText(const TextTable& texts, TextKey key, TerminalText& buffer);
