#include "platform/desktop/present_window.h"

#include "render/screen_geometry.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/time.h>

namespace {

enum PathChoice { ChooseByRenderer = 0, ForceGl = 1, ForceSoftware = 2 };

PathChoice forcedPath() {
    const char* forced = getenv("SNOWLARK_PRESENT");
    if (!forced) return ChooseByRenderer;
    if (strcmp(forced, "gl") == 0) return ForceGl;
    if (strcmp(forced, "software") == 0) return ForceSoftware;
    return ChooseByRenderer;
}

// An X server with none of these gives OpenGL no way to a GPU: Mesa would
// load llvmpipe, whose start alone costs more time and memory than the whole
// software path. Checking first keeps it from being loaded at all.
int displayMayRenderDirectly(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 1;
    const char* const extensions[] = {"DRI3", "DRI2", "NV-GLX"};
    for (const char* name : extensions) {
        int opcode, event, error;
        if (XQueryExtension(info.info.x11.display, name, &opcode, &event, &error)) return 1;
    }
    return 0;
}

int containsIgnoringCase(const char* text, const char* word) {
    size_t n = strlen(word);
    for (; *text; ++text)
        if (strncasecmp(text, word, n) == 0) return 1;
    return 0;
}

// The renderer draws on the CPU: SDL's own software renderer, or OpenGL
// served by one of Mesa's software rasterizers.
int rendererRunsOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return 1;
    if (info.flags & SDL_RENDERER_SOFTWARE) return 1;
    if (strncmp(info.name, "opengl", 6) != 0) return 0;
    using GetString = const unsigned char* (*)(unsigned);
    GetString getString = (GetString)SDL_GL_GetProcAddress("glGetString");
    const unsigned kGlRenderer = 0x1F01;
    const char* name = getString ? (const char*)getString(kGlRenderer) : nullptr;
    if (!name) return 0;
    const char* const softwareNames[] = {"llvmpipe", "softpipe", "software rasterizer", "swrast"};
    for (const char* word : softwareNames)
        if (containsIgnoringCase(name, word)) return 1;
    return 0;
}

int createRenderer(WindowPresenter* presenter, SDL_Window* window) {
    presenter->renderer = SDL_CreateRenderer(window, -1, 0);
    if (!presenter->renderer) presenter->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return presenter->renderer != nullptr;
}

}  // namespace

void logFirstFrameShown(const char* path) {
    if (!getenv("SNOWLARK_PRESENT_LOG")) return;
    struct timeval now;
    gettimeofday(&now, nullptr);
    // The processor time spent so far tells start-up cost apart from waiting
    // on a busy machine.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
    fprintf(stderr, "snowlark: first frame shown (%s) after %ld ms of CPU at %ld.%06ld\n", path, cpuMs,
            (long)now.tv_sec, (long)now.tv_usec);
}

namespace {

// The texture holds 32-bit pixels converted as the window-surface path
// converts them: SDL's own 5-5-5 conversion widens 5-bit values differently.
int uploadTexture(WindowPresenter* presenter, const uint16_t* bits, int stridePixels, int width, int height) {
    if (!presenter->texture || presenter->textureWidth != width || presenter->textureHeight != height) {
        if (presenter->texture) SDL_DestroyTexture(presenter->texture);
        presenter->texture = SDL_CreateTexture(presenter->renderer, SDL_PIXELFORMAT_XRGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!presenter->texture) return 0;
        presenter->textureWidth = width;
        presenter->textureHeight = height;
    }
    void* pixels;
    int pitch;
    if (SDL_LockTexture(presenter->texture, nullptr, &pixels, &pitch) != 0) return 0;
    int ok = convertFrameTo32(bits, stridePixels, width, height, pixels, pitch);
    SDL_UnlockTexture(presenter->texture);
    return ok;
}

}  // namespace

int presenterCreate(WindowPresenter* presenter, SDL_Window* window) {
    *presenter = WindowPresenter{};
    PathChoice choice = forcedPath();
    int software = choice == ForceSoftware || (choice == ChooseByRenderer && !displayMayRenderDirectly(window));
    if (!software) {
        if (!createRenderer(presenter, window)) return 0;
        if (choice == ChooseByRenderer && rendererRunsOnCpu(presenter->renderer)) {
            SDL_DestroyRenderer(presenter->renderer);
            presenter->renderer = nullptr;
            software = 1;
        }
    }
    if (software && serverScaledPrepare(&presenter->serverScaled, window, kScreenWidth, kScreenHeight)) {
        presenter->software = 1;
        presenter->onServer = 1;
        return 1;
    }
    if (software) {
        // A window surface in a format pixman cannot write falls back on the
        // renderer, slow or not. Nothing is shown yet: the first frame
        // follows at once and fills the whole window, bars and all, where
        // clearing first would send a whole window more to the display.
        if (softwarePrepare(&presenter->surface, window)) {
            presenter->software = 1;
            return 1;
        }
        if (!createRenderer(presenter, window)) return 0;
    }
    SDL_SetRenderDrawColor(presenter->renderer, 0, 0, 0, 255);
    SDL_RenderClear(presenter->renderer);
    SDL_RenderPresent(presenter->renderer);
    return 1;
}

void presenterDestroy(WindowPresenter* presenter) {
    if (presenter->texture) SDL_DestroyTexture(presenter->texture);
    if (presenter->renderer) SDL_DestroyRenderer(presenter->renderer);
    softwareRelease(&presenter->surface);
    serverScaledRelease(&presenter->serverScaled);
    *presenter = WindowPresenter{};
}

void presentFrame(WindowPresenter* presenter, SDL_Window* window, const uint16_t* bits, int stridePixels, int width,
                  int height, PresentRect area) {
    if (presenter->onServer) {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSizeInPixels(window, &windowWidth, &windowHeight);
        if (!serverScaledPresent(&presenter->serverScaled, bits, stridePixels, width, height, area, windowWidth,
                                 windowHeight))
            return;
    } else if (presenter->software) {
        if (!softwarePresent(&presenter->surface, window, bits, stridePixels, width, height, area)) return;
    } else {
        if (!presenter->renderer || !uploadTexture(presenter, bits, stridePixels, width, height)) return;
        SDL_Rect destination = {area.x, area.y, area.width, area.height};
        SDL_RenderClear(presenter->renderer);
        SDL_RenderCopy(presenter->renderer, presenter->texture, nullptr, &destination);
        SDL_RenderPresent(presenter->renderer);
    }
    if (presenter->framesShown++ == 0) logFirstFrameShown(presenter->software ? "software" : "gl");
}

void presenterInvalidate(WindowPresenter* presenter) {
    presenter->surface.lastWidth = 0;
    presenter->serverScaled.drawnWidth = 0;
}

void presenterOutputSize(const WindowPresenter* presenter, SDL_Window* window, int* width, int* height) {
    *width = *height = 0;
    if (presenter->renderer) SDL_GetRendererOutputSize(presenter->renderer, width, height);
    else SDL_GetWindowSizeInPixels(window, width, height);
}
