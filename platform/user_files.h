// Dot-files in the user's home folder, replaced whole, and lines for the
// person at the terminal.
#pragma once
#include <cstdint>

enum UserFileRead {
    UserFileRead_Ok,
    UserFileRead_Missing,
    UserFileRead_Failed,    // not readable, not a regular file, or larger than the buffer
};

// Reads ~/`name` whole into buffer.
UserFileRead platReadUserFile(const char* name, char* buffer, uint32_t capacity, uint32_t* length);
// Replaces ~/`name` with the bytes in one step: a reader sees the old file or
// the new one. When `backup` is set the old bytes are kept as ~/`name`.bak
// first. A symbolic link is followed, so the file it names is replaced. The
// file keeps its permissions. 1 ok, 0 failed and the file untouched.
int platReplaceUserFile(const char* name, const char* bytes, uint32_t length, const char* backup,
                        uint32_t backupLength);
// Why the last of these calls failed, for the message.
const char* platUserFileError();
// Where ~/`name` is, for messages.
const char* platUserFilePath(const char* name);
// A line to standard output, or to standard error when `isError` is set.
void platPrintLine(int isError, const char* text);
