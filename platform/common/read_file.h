// A whole file read into memory, for the programs that take files by name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Appends the file's bytes to *bytes: 1 done, 0 when it cannot be opened or read.
int readWholeFile(const char* path, std::vector<uint8_t>* bytes);

enum ReadRegularResult : int {
    ReadRegularOk = 0,
    ReadRegularCannotOpen,  // missing, unreadable
    ReadRegularNotRegular,  // a device, FIFO, socket or folder
    ReadRegularEmpty,
    ReadRegularUnknownSize, // a regular file that says 0 bytes but holds some (/proc, /sys)
    ReadRegularTooBig,      // more than `limit` bytes
    ReadRegularFailed,      // a read failed
};
// Replaces *bytes with the contents of a regular file of 1 to `limit` bytes.
// Never blocks on a FIFO or device and never reads more than limit + 1 bytes,
// so a file that grows while it is read cannot run memory out.
int readRegularFile(const char* path, size_t limit, std::vector<uint8_t>* bytes);
