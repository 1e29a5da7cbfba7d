#include "platform/common/read_file.h"

#include <cstdio>

int readWholeFile(const char* path, std::vector<uint8_t>* bytes) {
    FILE* file = fopen(path, "rbe");
    if (!file) return 0;
    uint8_t block[65536];
    size_t n;
    while ((n = fread(block, 1, sizeof block, file)) > 0) bytes->insert(bytes->end(), block, block + n);
    int ok = !ferror(file);
    fclose(file);
    return ok;
}
