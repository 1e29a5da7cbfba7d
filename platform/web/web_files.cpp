// A page has no files: resources are compiled in and the heap is the C
// library's (files in the home folder and lines of text: without_user_files).
#include "platform/common/embedded_resources.h"
#include "platform/memory.h"
#include "platform/resources.h"

#include <cstdlib>

int platFindResource(int type, int id, const uint8_t** data, uint32_t* size) {
    return findEmbeddedResource(type, id, data, size);
}

void* platAllocate(size_t bytes) { return malloc(bytes ? bytes : 1); }
void platFree(void* block) { free(block); }
