// The error log: one numbered file per message, for failures the user is not
// shown.
#pragma once
#include <cstdint>

// Number of the next log file; starts at 0 in every run.
extern int32_t gErrorLogNumber;

// Writes the message (printf-style) cut to 255 bytes plus a line feed into
// ERRORLOG/ELOG<number>.LOG. Does nothing when the file cannot be created.
void writeErrorLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
