/*
 * Chooses the monitor for the scene and keeps a black window on the others. measureSaverLayout
 * only computes rectangles; showCovers then brings the shared gCovers slots into line with them,
 * so a changed layout needs both, in that order. raiseCovers and isCover go through the same
 * slots.
 */
#include "platform/desktop/saver_covers.h"

#include "platform/desktop/x11_helpers.h"

#include <SDL_syswm.h>

#include <cstring>

namespace {

struct Cover {
    SDL_Window* window;
    SDL_Renderer* renderer;
};

// Slot i belongs to layout.others[i]; a null window marks it free. Seven are enough, as at most
// eight monitors are measured and one holds the scene.
Cover gCovers[7];

// Right and bottom edges are excluded: with two monitors side by side, each 1920 wide, x = 1920
// belongs to the second alone.
bool contains(const SDL_Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

void paintBlack(Cover* cover) {
    SDL_SetRenderDrawColor(cover->renderer, 0, 0, 0, 255);
    SDL_RenderClear(cover->renderer);
    SDL_RenderPresent(cover->renderer);
}

}  // namespace

SaverLayout measureSaverLayout(int rootWidth, int rootHeight) {
    SaverLayout layout{};
    SDL_Rect bounds[8];
    int count = 0;
    int scene = -1;
    int rects[8][4];
    int primary = -1;
    // Without X11 windows cannot be placed; one full-screen window it is.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && strcmp(driver, "x11") != 0) {
        layout.scene = SDL_Rect{0, 0, 640, 480};
        SDL_GetDisplayBounds(0, &layout.scene);
        return layout;
    }
    int monitors = x11Monitors(rects, 8, &primary);
    if (monitors > 0) {
        for (int i = 0; i < monitors; ++i) bounds[i] = SDL_Rect{rects[i][0], rects[i][1], rects[i][2], rects[i][3]};
        count = monitors;
        scene = primary;
    } else {
        // No RandR (or no X11): what SDL reports, the first display taken as
        // the primary one.
        count = SDL_GetNumVideoDisplays();
        if (count > 8) count = 8;
        for (int i = 0; i < count; ++i)
            if (SDL_GetDisplayBounds(i, &bounds[i]) != 0) bounds[i] = SDL_Rect{0, 0, 0, 0};
        if (count > 0) scene = 0;
    }
    // SDL's count is negative on failure; that ends here too, with 640 x 480 unless a root size
    // was passed.
    if (count <= 1) {
        layout.scene = count == 1 ? bounds[0] : SDL_Rect{0, 0, 640, 480};
        // A single monitor covers the screen; its size just changed.
        if (rootWidth > 0 && rootHeight > 0 && monitors <= 0) layout.scene = SDL_Rect{0, 0, rootWidth, rootHeight};
        return layout;
    }
    if (scene < 0) {
        int mx = 0, my = 0;
        SDL_GetGlobalMouseState(&mx, &my);
        for (int i = 0; i < count && scene < 0; ++i)
            if (contains(bounds[i], mx, my)) scene = i;
    }
    if (scene < 0) scene = 0;
    layout.scene = bounds[scene];
    for (int i = 0; i < count && layout.otherCount < 7; ++i)
        if (i != scene) layout.others[layout.otherCount++] = bounds[i];
    return layout;
}

void showCovers(const SaverLayout& layout, const char* title) {
    for (int i = 0; i < 7; ++i) {
        Cover& cover = gCovers[i];
        // Going from three monitors to two drops otherCount from 2 to 1, so slot 1 is torn down
        // here, renderer before window, and cleared for reuse.
        if (i >= layout.otherCount) {
            if (cover.renderer) SDL_DestroyRenderer(cover.renderer);
            if (cover.window) SDL_DestroyWindow(cover.window);
            cover = Cover{};
            continue;
        }
        const SDL_Rect& r = layout.others[i];
        if (!cover.window) {
            SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
            cover.window = SDL_CreateWindow(title, r.x, r.y, r.w, r.h,
                                            SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SHOWN);
            if (!cover.window) continue;
            cover.renderer = SDL_CreateRenderer(cover.window, -1, SDL_RENDERER_SOFTWARE);
        } else {
            SDL_SetWindowPosition(cover.window, r.x, r.y);
            SDL_SetWindowSize(cover.window, r.w, r.h);
        }
        if (cover.renderer) paintBlack(&cover);
    }
}

// An otherCount of 0 sends every slot down the destroying branch, so the title goes unused.
void closeCovers() { showCovers(SaverLayout{}, ""); }

void raiseCovers() {
    for (Cover& cover : gCovers) {
        if (!cover.window) continue;
        SDL_SysWMinfo info;
        // SDL_GetWindowWMInfo checks the version filled in here, so it must be set first.
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(cover.window, &info) && info.subsystem == SDL_SYSWM_X11)
            x11RaiseWindow((WindowHandle)info.info.x11.window);
    }
}

// x and y are written only on a match. findInputWindow adds them, less the scene window's
// position, to the event's own: with a cover at x = 1920 and the scene at 0, a click at 10 becomes
// 1930.
int isCover(Uint32 windowId, int* x, int* y) {
    for (Cover& cover : gCovers) {
        if (cover.window && SDL_GetWindowID(cover.window) == windowId) {
            SDL_GetWindowPosition(cover.window, x, y);
            return 1;
        }
    }
    return 0;
}
