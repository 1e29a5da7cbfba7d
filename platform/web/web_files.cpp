// A page has no files: resources are compiled in, the heap is the C
// library's, and its lines go to the browser's console.
#include "platform/common/embedded_resources.h"
#include "platform/memory.h"
#include "platform/resources.h"
#include "platform/common/sjis.h"
#include "platform/common/whole_characters.h"
#include "platform/user_files.h"

#include <cstdio>
#include <cstdlib>

int platFindResource(int type, int id, const uint8_t** data, uint32_t* size) {
    return findEmbeddedResource(type, id, data, size);
}

void* platAllocate(size_t bytes) { return malloc(bytes ? bytes : 1); }
void platFree(void* block) { free(block); }

UserFileRead platReadUserFile(const char*, char*, uint32_t, uint32_t*, UserFileStamp*) { return UserFileRead_Failed; }
UserFileWrite platReplaceUserFile(const char*, const char*, uint32_t, const char*, uint32_t, const UserFileStamp*) {
    return UserFileWrite_Failed;
}
const char* platUserFileError() { return "a page keeps no files"; }
const char* platUserFilePath(const char* name) { return name; }

void platPrintLine(int isError, const char* text) {
    FILE* stream = isError ? stderr : stdout;
    fputs(text, stream);
    fputc('\n', stream);
}

// The browser's console speaks UTF-8.
int platTerminalText(const char* text, char* out, uint32_t size) {
    return copyWholeUtf8(sjisToUtf8(text).c_str(), out, size);
}
