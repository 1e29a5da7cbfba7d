// Drives the on-disk settings store for the crash test.
//   store_writer write   writes values 0, 1, 2, ... to one value until killed
//   store_writer check   exits 0 when the stored value is missing or exactly
//                        one of the values the writer writes
// Value n is the 6 bytes n, ~n, n * 7 (16 bits each, little-endian) followed
// by (n % 3) * 32768 filler bytes of n & 0xFF, so values differ in length and
// a torn write cannot pass for a whole one.
#include "platform/registry.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> valueFor(uint32_t n) {
    uint16_t parts[3] = {(uint16_t)n, (uint16_t)~n, (uint16_t)(n * 7)};
    std::vector<uint8_t> bytes;
    for (uint16_t p : parts) {
        bytes.push_back((uint8_t)(p & 0xFF));
        bytes.push_back((uint8_t)(p >> 8));
    }
    bytes.insert(bytes.end(), (size_t)(n % 3) * 32768, (uint8_t)(n & 0xFF));
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    RegKey key;
    if (!platRegCreateKey(kRegUsers, ".Default\\ScreenSaver\\StoreTest", &key)) return 3;
    if (strcmp(argv[1], "write") == 0) {
        for (uint32_t n = 0;; ++n) {
            std::vector<uint8_t> bytes = valueFor(n);
            if (!platRegSetValue(key, "value", REG_BINARY, bytes.data(), (uint32_t)bytes.size())) return 4;
        }
    }
    std::vector<uint8_t> stored(3 * 32768 + 6);
    uint32_t length = (uint32_t)stored.size();
    uint32_t type = 0;
    if (!platRegQueryValue(key, "value", &type, stored.data(), &length)) {
        printf("missing\n");
        return 0;
    }
    if (type != REG_BINARY || length < 6) {
        printf("bad type %u or length %u\n", type, length);
        return 1;
    }
    stored.resize(length);
    uint32_t n = (uint32_t)stored[0] | (uint32_t)stored[1] << 8;
    for (uint32_t high = 0; high < 3; ++high) {  // 65536 % 3 == 1: three wraps cover every n % 3
        uint32_t candidate = n | high << 16;
        if (valueFor(candidate) == stored) {
            printf("value %u\n", candidate);
            return 0;
        }
    }
    printf("torn value of length %u\n", length);
    return 1;
}
