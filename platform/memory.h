// Heap blocks for the portable code: the place where an allocation can fail.
#pragma once
#include <cstddef>

void* platAllocate(size_t bytes);  // nullptr on failure
void platFree(void* block);
