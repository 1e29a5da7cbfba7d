// Bringing in new memory before it is written.
#pragma once
#include <cstddef>

// Maps the whole pages of a new block in one call. Each page's first write
// would otherwise take a fault of its own, several times dearer where an
// exception costs much (virtual machines). Contents are unchanged; where the
// call does not exist the pages simply come one fault at a time, as before.
void mapPagesAhead(void* memory, size_t bytes);
