// One line of a MIDI log: "<ms> <tick> <bytes>", the bytes in upper-case hex,
// two digits each, separated by spaces. Shared by the recording outputs of
// the tests and of the recorder.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes at most capacity - 1 characters plus the terminator and returns the
// full length of the line.
size_t formatMidiLogLine(char* out, size_t capacity, int64_t ms, int64_t tick, const uint8_t* bytes, size_t count);
