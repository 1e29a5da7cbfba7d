// Which System V shared-memory segment is mapped at an address: SDL keeps
// the id of its window surface's segment to itself.
#pragma once

// The id of the segment whose mapping starts at `address`, or -1 when no
// segment's mapping starts there (plain memory, or inside a mapping).
int sysvSegmentAt(const void* address);
