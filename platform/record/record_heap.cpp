// The heap of the recorder is the C library's.
#include "platform/memory.h"

#include <cstdlib>

void* platAllocate(size_t bytes) { return malloc(bytes ? bytes : 1); }
void platFree(void* block) { free(block); }
