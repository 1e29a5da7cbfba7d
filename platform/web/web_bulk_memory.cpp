// The C library's memset, memcpy and memmove as the engine's bulk memory
// instructions. calloc clears each new surface with memset, and the first
// frame runs before the engine has optimised anything: the library's loop of
// stores took tens of milliseconds there where memory.fill takes one.
// (Built with -mbulk-memory, which the browsers of the last years all have.)
#include <cstddef>

extern "C" {

void* memset(void* destination, int value, size_t count) {
    __builtin_memset(destination, value, count);
    return destination;
}

void* memcpy(void* destination, const void* source, size_t count) {
    // memory.copy is correct for overlapping ranges too.
    __builtin_memmove(destination, source, count);
    return destination;
}

void* memmove(void* destination, const void* source, size_t count) {
    __builtin_memmove(destination, source, count);
    return destination;
}

}  // extern "C"
