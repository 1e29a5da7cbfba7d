#include "shell/error_log.h"

#include "platform/log_files.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int32_t gErrorLogNumber = 0;

void writeErrorLog(const char* format, ...) {
    char fileName[32];
    snprintf(fileName, sizeof fileName, "ELOG%04d.LOG", (int)gErrorLogNumber);
    intptr_t file = platLogCreate("ERRORLOG", fileName);
    if (!file) return;  // no folder, or the name is taken by something else

    char text[256];  // at most 255 bytes of message and the terminator
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    platLogWrite(file, text, (uint32_t)strlen(text));
    platLogWrite(file, "\n", 1);
    platLogClose(file);
    gErrorLogNumber += 1;
}
