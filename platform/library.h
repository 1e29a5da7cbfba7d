// Components loaded by name at run time, and functions looked up in them.
#pragma once
#include <cstdint>

using LibraryHandle = uintptr_t;  // 0 = none

LibraryHandle platLoadLibrary(const char* name);  // 0 failed
void* platGetProcAddress(LibraryHandle library, const char* functionName);  // nullptr when missing
void platFreeLibrary(LibraryHandle library);
