// A whole file read into memory, for the programs that take files by name.
#pragma once
#include <cstdint>
#include <vector>

// Appends the file's bytes to *bytes: 1 done, 0 when it cannot be opened or read.
int readWholeFile(const char* path, std::vector<uint8_t>* bytes);
