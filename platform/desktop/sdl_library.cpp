#include "platform/desktop/sdl_library.h"

#include <cstdio>
#include <dlfcn.h>

namespace {

void* gSdl = nullptr;

}  // namespace

int sdlLoad() {
    if (gSdl) return 1;
    // Global, so that the program's calls find it; never unloaded, as the
    // calls stay bound to it.
    gSdl = dlopen(kSdlLibrary, RTLD_NOW | RTLD_GLOBAL);
    if (!gSdl) fprintf(stderr, "snowlark: SDL cannot be loaded: %s\n", dlerror());
    return gSdl != nullptr;
}

int sdlLoaded() { return gSdl != nullptr; }
