// Files in the home folder and lines of text, for the recorder and the page:
// neither reads nor replaces files in the home folder (the recorder writes only
// the outputs it is given), and their lines go to the standard streams, the
// terminal's or the browser's console, which both speak UTF-8.
#include "platform/common/sjis.h"
#include "platform/common/whole_characters.h"
#include "platform/user_files.h"

#include <cstdio>

UserFileRead platReadUserFile(const char*, char*, uint32_t, uint32_t*, UserFileStamp*) { return UserFileRead_Failed; }
UserFileWrite platReplaceUserFile(const char*, const char*, uint32_t, const char*, uint32_t, const UserFileStamp*) {
    return UserFileWrite_Failed;
}
const char* platUserFileError() { return "no files are kept in the home folder here"; }
const char* platUserFilePath(const char* name) { return name; }

void platPrintLine(int isError, const char* text) {
    FILE* stream = isError ? stderr : stdout;
    fputs(text, stream);
    fputc('\n', stream);
}

int platTerminalText(const char* text, char* out, uint32_t size) {
    return copyWholeUtf8(sjisToUtf8(text).c_str(), out, size);
}
