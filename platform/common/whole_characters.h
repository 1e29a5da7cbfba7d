// Bounded copies of text that never end in half a character.
#pragma once
#include <cstdint>

// Copies the Shift_JIS (CP932) `text` into `out` as far as whole characters
// fit in `size` bytes with the closing zero; returns the bytes copied.
int copyWholeSjis(const char* text, char* out, uint32_t size);
// The same for UTF-8 `text`.
int copyWholeUtf8(const char* text, char* out, uint32_t size);
