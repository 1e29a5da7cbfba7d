#include "platform/desktop/sysv_segment.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// The kernel lists a segment's mapping as "/SYSV<key>" with the segment's id
// as its inode number.
int sysvSegmentAt(const void* address) {
    FILE* maps = fopen("/proc/self/maps", "re");
    if (!maps) return -1;
    char line[512];
    int id = -1;
    while (fgets(line, sizeof line, maps)) {
        unsigned long low, high, offset, inode;
        unsigned major, minor;
        char perms[8];
        int used = 0;
        if (sscanf(line, "%lx-%lx %7s %lx %x:%x %lu %n", &low, &high, perms, &offset, &major, &minor, &inode,
                   &used) < 7)
            continue;
        if (low != (unsigned long)(uintptr_t)address) continue;
        if (strncmp(line + used, "/SYSV", 5) == 0 && inode <= 0x7FFFFFFF) id = (int)inode;
        break;
    }
    fclose(maps);
    return id;
}
