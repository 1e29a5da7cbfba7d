// The password components are parts of the system: they are looked for in the
// system folder only, so that a file of the same name placed beside the
// program or in the current folder is never loaded in their stead.
#include "platform/library.h"

#include "platform/win32/win32_api.h"

LibraryHandle platLoadLibrary(const char* name) {
    return (LibraryHandle)LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* platGetProcAddress(LibraryHandle library, const char* functionName) {
    if (!library) return nullptr;
    return (void*)GetProcAddress((HMODULE)library, functionName);
}

void platFreeLibrary(LibraryHandle library) {
    if (library) FreeLibrary((HMODULE)library);
}
