// There is no xscreensaver on Windows, so there is no dot-file of its to
// edit: reading and replacing home-folder files is refused with a reason.
#include "platform/common/whole_characters.h"
#include "platform/user_files.h"

#include <cstdio>

UserFileRead platReadUserFile(const char*, char*, uint32_t, uint32_t*, UserFileStamp*) { return UserFileRead_Failed; }
UserFileWrite platReplaceUserFile(const char*, const char*, uint32_t, const char*, uint32_t, const UserFileStamp*) {
    return UserFileWrite_Failed;
}
const char* platUserFileError() { return "xscreensaver does not run on Windows"; }
const char* platUserFilePath(const char* name) { return name; }

void platPrintLine(int isError, const char* text) {
    FILE* stream = isError ? stderr : stdout;
    fputs(text, stream);
    fputc('\n', stream);
}

// The console takes the texts in the code page they are written in.
int platTerminalText(const char* text, char* out, uint32_t size) { return copyWholeSjis(text, out, size); }
