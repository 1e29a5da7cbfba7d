// The resource files compiled into the executable, looked up by type and id.
#pragma once
#include <cstdint>

int findEmbeddedResource(int type, int id, const uint8_t** data, uint32_t* size);  // 1 found
