// Heap blocks from the process heap.
#include "platform/memory.h"

#include "platform/win32/win32_api.h"

void* platAllocate(size_t bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes ? bytes : 1); }

void platFree(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}
