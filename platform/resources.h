// Resources of the executable, looked up by type and number. The bytes stay
// valid for the whole process.
#pragma once
#include <cstdint>

enum ResourceType : int {
    ResourceBitmap = 2,
    ResourceIcon = 3,
    ResourceDialog = 5,
    ResourceRcdata = 10,
};

int platFindResource(int type, int id, const uint8_t** data, uint32_t* size);  // 1 found
