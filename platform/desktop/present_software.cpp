#include "platform/desktop/present_software.h"

#include "platform/common/map_pages.h"

#include <SDL.h>
#include <pixman.h>

#include <cstdlib>
#include <cstring>

namespace {

pixman_format_code_t pixmanFormatOf(Uint32 sdlFormat) {
    switch (sdlFormat) {
    case SDL_PIXELFORMAT_XRGB8888: return PIXMAN_x8r8g8b8;
    case SDL_PIXELFORMAT_ARGB8888: return PIXMAN_a8r8g8b8;
    case SDL_PIXELFORMAT_XBGR8888: return PIXMAN_x8b8g8r8;
    case SDL_PIXELFORMAT_ABGR8888: return PIXMAN_a8b8g8r8;
    case SDL_PIXELFORMAT_RGB565: return PIXMAN_r5g6b5;
    case SDL_PIXELFORMAT_BGR565: return PIXMAN_b5g6r5;
    case SDL_PIXELFORMAT_XRGB1555: return PIXMAN_x1r5g5b5;
    // SDL names packed 24-bit formats by byte order, pixman by value.
    case SDL_PIXELFORMAT_RGB24: return PIXMAN_b8g8r8;
    case SDL_PIXELFORMAT_BGR24: return PIXMAN_r8g8b8;
    default: return (pixman_format_code_t)0;
    }
}

SDL_Surface* windowSurface(SDL_Window* window) {
    // Without this SDL backs the surface with an OpenGL texture, the very cost
    // this path avoids.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->pitch % 4 != 0 || !pixmanFormatOf(surface->format->format)) return nullptr;
    return surface;
}

pixman_image_t* surfaceImage(SDL_Surface* surface) {
    return pixman_image_create_bits_no_clear(pixmanFormatOf(surface->format->format), surface->w, surface->h,
                                             (uint32_t*)surface->pixels, surface->pitch);
}

void fillBars(pixman_image_t* target, int width, int height, PresentRect area) {
    pixman_color_t black = {0, 0, 0, 0xffff};
    PresentRect bars[4];
    pixman_rectangle16_t rects[4];
    int count = letterboxBars(width, height, area, bars);
    for (int i = 0; i < count; i++)
        rects[i] = {(int16_t)bars[i].x, (int16_t)bars[i].y, (uint16_t)bars[i].width, (uint16_t)bars[i].height};
    if (count) pixman_image_fill_rectangles(PIXMAN_OP_SRC, target, &black, count, rects);
}

}  // namespace

int convertFrameTo32(const uint16_t* bits, int stridePixels, int width, int height, void* out, int outPitch) {
    pixman_image_t* frame = bottomUpFrameImage(bits, stridePixels, width, height);
    pixman_image_t* target =
        outPitch % 4 == 0 ? pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, width, height, (uint32_t*)out, outPitch)
                          : nullptr;
    if (frame && target)
        pixman_image_composite32(PIXMAN_OP_SRC, frame, nullptr, target, 0, 0, 0, 0, 0, 0, width, height);
    if (frame) pixman_image_unref(frame);
    if (target) pixman_image_unref(target);
    return frame && target;
}

namespace {

void* warmSurface(void* arg) {
    SoftwarePresenter* presenter = (SoftwarePresenter*)arg;
    // Mapped in one call, the pages still cost something at their first
    // write on a virtual machine: pay that here too. Nothing has been drawn
    // yet: black is as good as any content.
    mapPagesAhead(presenter->warmPixels, presenter->warmBytes);
    memset(presenter->warmPixels, 0, presenter->warmBytes);
    if (presenter->warmServer) shmWarmupRun(&presenter->serverWarmup);
    return nullptr;
}

void finishWarming(SoftwarePresenter* presenter) {
    if (!presenter->warming) return;
    pthread_join(presenter->warmer, nullptr);
    presenter->warming = 0;
}

}  // namespace

// A new window surface is memory that neither the process nor the X server
// has touched: the first frame would fault in every page of it on both sides
// (8 MB for a full-HD window, tens of milliseconds each on a virtual machine).
// Doing both on another thread lets that overlap the scene's own set-up.
int softwarePrepare(SoftwarePresenter* presenter, SDL_Window* window) {
    SDL_Surface* surface = windowSurface(window);
    if (!surface) return 0;
    presenter->warmPixels = surface->pixels;
    presenter->warmBytes = (size_t)surface->pitch * (size_t)surface->h;
    presenter->warmServer = shmWarmupDescribe(window, surface, &presenter->serverWarmup);
    presenter->warming = pthread_create(&presenter->warmer, nullptr, warmSurface, presenter) == 0;
    return 1;
}

int softwarePresent(SoftwarePresenter* presenter, SDL_Window* window, const uint16_t* bits, int stridePixels,
                    int width, int height, PresentRect area) {
    finishWarming(presenter);
    SDL_Surface* surface = windowSurface(window);
    if (!surface || width <= 0 || height <= 0 || area.width <= 0 || area.height <= 0) return 0;
    // The bars only change with the window's size or the picture's place (or
    // an expose, which clears lastWidth): otherwise they stay as drawn.
    PresentRect last = presenter->lastArea;
    int whole = presenter->lastWidth != surface->w || presenter->lastHeight != surface->h ||
                presenter->lastPixels != surface->pixels || last.x != area.x || last.y != area.y ||
                last.width != area.width || last.height != area.height;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    pixman_image_t* target = surfaceImage(surface);
    PresentRect changed[kMaxChangedBands];
    int count = -1;
    if (target) {
        if (whole) fillBars(target, surface->w, surface->h, area);
        count = bandsCompose(&presenter->bands, bits, stridePixels, width, height, target, area, whole, changed);
        pixman_image_unref(target);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (count < 0) {
        presenter->lastWidth = 0;
        return 0;
    }
    presenter->lastWidth = surface->w;
    presenter->lastHeight = surface->h;
    presenter->lastPixels = surface->pixels;
    presenter->lastArea = area;
    if (whole) return SDL_UpdateWindowSurface(window) == 0;
    if (count == 0) return 1;
    SDL_Rect rects[kMaxChangedBands];
    for (int i = 0; i < count; i++) rects[i] = {changed[i].x, changed[i].y, changed[i].width, changed[i].height};
    return SDL_UpdateWindowSurfaceRects(window, rects, count) == 0;
}

void softwareRelease(SoftwarePresenter* presenter) {
    finishWarming(presenter);
    bandsRelease(&presenter->bands);
    *presenter = SoftwarePresenter{};
}
