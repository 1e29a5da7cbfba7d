#include "platform/desktop/above_saver.h"

#include "platform/desktop/layer_saver.h"
#include "platform/desktop/sdl_library.h"

#include <SDL.h>

namespace {

void setGrab(SDL_Window* window, SDL_bool on) {
    SDL_SetWindowKeyboardGrab(window, on);
    SDL_SetWindowMouseGrab(window, on);
}

// The overlay surfaces of a Wayland saver hold no grab, only the keyboard.
constexpr uint32_t kLayeredSaver = 0xFFFFFFFFu;

}  // namespace

SaverGrab releaseSaverGrab() {
    if (layerSaverActive()) {
        layerSaverReleaseKeyboard(1);
        return SaverGrab{kLayeredSaver};
    }
    SDL_Window* grabbed = sdlLoaded() && SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetGrabbedWindow() : nullptr;
    if (!grabbed) return SaverGrab{0};
    setGrab(grabbed, SDL_FALSE);
    return SaverGrab{SDL_GetWindowID(grabbed)};
}

void restoreSaverGrab(SaverGrab grab) {
    if (grab.windowId == kLayeredSaver) return layerSaverReleaseKeyboard(0);
    SDL_Window* window = grab.windowId ? SDL_GetWindowFromID(grab.windowId) : nullptr;
    if (!window) return;
    // The other window had the focus; without it back the saver would count
    // as inactive and drop every later close request.
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    setGrab(window, SDL_TRUE);
}
