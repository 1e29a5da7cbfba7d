// Files of the error log, created below the current directory.
#pragma once
#include <cstdint>

// Creates the file `fileName` inside the existing folder `folder` of the
// current directory, or cuts an existing one to length 0. The folder is never
// created, a symbolic link at either name is not followed, and a file with
// more than one link is refused. 0 failed.
intptr_t platLogCreate(const char* folder, const char* fileName);
void platLogWrite(intptr_t file, const void* bytes, uint32_t length);
void platLogClose(intptr_t file);
