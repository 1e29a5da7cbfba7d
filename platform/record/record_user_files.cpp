// The recorder writes only the outputs it is given: it neither reads nor
// replaces files in the home folder, and its lines go to the terminal.
#include "platform/common/sjis.h"
#include "platform/common/whole_characters.h"
#include "platform/user_files.h"

#include <cstdio>

UserFileRead platReadUserFile(const char*, char*, uint32_t, uint32_t*, UserFileStamp*) { return UserFileRead_Failed; }
UserFileWrite platReplaceUserFile(const char*, const char*, uint32_t, const char*, uint32_t, const UserFileStamp*) {
    return UserFileWrite_Failed;
}
const char* platUserFileError() { return "the recorder keeps no files in the home folder"; }
const char* platUserFilePath(const char* name) { return name; }

void platPrintLine(int isError, const char* text) {
    FILE* stream = isError ? stderr : stdout;
    fputs(text, stream);
    fputc('\n', stream);
}

// The terminal speaks UTF-8.
int platTerminalText(const char* text, char* out, uint32_t size) {
    return copyWholeUtf8(sjisToUtf8(text).c_str(), out, size);
}
