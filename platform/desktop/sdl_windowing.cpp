// Windows, the message queue, window timers, cursor and presentation on SDL2.
// The saver window covers the display and shows the 640 x 480 frame scaled to
// fit with its aspect kept; mouse positions come back in screen coordinates.
// A hosted window does the same inside a window that a screen saver host
// hands over, and follows that window's size.
#include "platform/common/memory_gdi.h"
#include "platform/common/posted_queue.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/early_frame.h"
#include "platform/desktop/layer_saver.h"
#include "platform/desktop/present_window.h"
#include "platform/desktop/saver_program.h"
#include "platform/desktop/saver_covers.h"
#include "platform/desktop/sdl_library.h"
#include "platform/desktop/stop_signals.h"
#include "platform/desktop/x11_helpers.h"
#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/windowing.h"
#include "render/screen_geometry.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>

namespace {

constexpr int kFrameWidth = kScreenWidth;
constexpr int kFrameHeight = kScreenHeight;

struct DesktopWindow {
    WindowHandle handle;  // the X11 id when known, else the SDL id; what the program knows the window by
    WindowHandle xid;     // its X11 id as the server has it now; 0 none
    WindowProc proc;
    SDL_Window* sdl;
    WindowPresenter present;
    int kind;
    WindowHandle parent;
    int lost;  // another client destroyed the X window under SDL
    int layered;  // the saver as overlay surfaces of a Wayland compositor, no SDL window
    // The full-screen saver before SDL's video: its first frame goes into
    // the launcher's black window (whose id is its handle), then its SDL
    // window is made.
    int early;
};

struct Timer {
    WindowHandle window;
    uintptr_t id;
    uint32_t periodMs;
    uint64_t dueMs;
    int active;
    int firstTick;  // the first tick, not yet taken: it comes before waiting input
};

std::string gClassName;
WindowProc gClassProc = nullptr;
DesktopWindow gWindows[4];
Timer gTimers[4];
posted::Queue gPosted;
int gCursorCounter = 0;
int gVideoReady = 0;
// SDL cannot take down a window whose X window is already gone (it waits for
// it to be unmapped, for ever): such a window and SDL's video are left to
// the end of the process.
int gVideoLost = 0;
// The saver lost the input focus to another window: it takes it back, and
// with it its grabs, until the focus returns.
int gReclaimFocus = 0;
uint64_t gNextReclaimMs = 0;
uint64_t gNextRaiseMs = 0;
std::string gSaverTitle;
// The black window shown while the saver's own comes up, until its first
// frame is on the screen.
WindowHandle gBlank = 0;
// The full-screen saver's first frame, shown before SDL is loaded.
EarlyFrame gEarlyFrame;
// Its SDL window could not be made: the window goes.
int gEarlyFailed = 0;
// The saver's overlay surfaces stand for one window of this id.
constexpr WindowHandle kLayeredSaverHandle = 0x200000001ull;
// The last pointer position over them, in frame coordinates.
Point32 gLayerPointer = {kFrameWidth / 2, kFrameHeight / 2};

DesktopWindow* findWindow(WindowHandle handle) {
    for (DesktopWindow& w : gWindows)
        if (w.proc && w.handle == handle) return &w;
    return nullptr;
}

DesktopWindow* findSdlWindow(Uint32 id) {
    for (DesktopWindow& w : gWindows)
        if (w.proc && w.sdl && SDL_GetWindowID(w.sdl) == id) return &w;
    return nullptr;
}

// The saver window shows the frame letterboxed; pointer positions in it are
// frame positions.
PresentRect frameArea(const DesktopWindow& w) {
    if (w.layered) return layerSaverFrameArea();
    int width = 0, height = 0;
    presenterOutputSize(&w.present, w.sdl, &width, &height);
    return letterboxRect(kFrameWidth, kFrameHeight, width, height);
}

intptr_t pointerParam(const DesktopWindow& w, int x, int y) {
    if (w.kind == WindowKindSaver) windowToFrame(frameArea(w), kFrameWidth, kFrameHeight, x, y, &x, &y);
    return makePointParam(x, y);
}

DesktopWindow* saverWindow() {
    for (DesktopWindow& w : gWindows)
        if (w.proc && w.kind == WindowKindSaver) return &w;
    return nullptr;
}

// Input on the saver's window or on a cover of another monitor counts as the
// saver's. Its position is carried into screen coordinates: a move over the
// bars or another monitor counts as one over the picture would.
DesktopWindow* findInputWindow(Uint32 id, int* x, int* y) {
    DesktopWindow* w = findSdlWindow(id);
    int wx = 0, wy = 0;
    if (w) {
        if (w->kind != WindowKindSaver) return w;
        SDL_GetWindowPosition(w->sdl, &wx, &wy);
    } else {
        w = saverWindow();
        if (!w || !isCover(id, &wx, &wy)) return nullptr;
    }
    *x += wx;
    *y += wy;
    return w;
}

// The saver means to hold keyboard and pointer; false while one of our own
// windows (a message box, the password prompt) has them. SDL keeps the flag
// while the grab itself is lost with the focus.
bool saverWantsInput(DesktopWindow* w) {
    return w && w->kind == WindowKindSaver && w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_KEYBOARD_GRABBED);
}

// Puts the saver's windows where `layout` has them. `sceneInPlace`: the
// scene's window was just made there, and SDL's moves would only wait for
// the server to confirm a place it already has, a dozen round trips.
void arrangeSaver(DesktopWindow* w, const SaverLayout& layout, int sceneInPlace) {
    if (!sceneInPlace) {
        SDL_SetWindowPosition(w->sdl, layout.scene.x, layout.scene.y);
        SDL_SetWindowSize(w->sdl, layout.scene.w, layout.scene.h);
    }
    presenterInvalidate(&w->present);
    showCovers(layout, gSaverTitle.c_str());
    // The pointer grab would keep the pointer on the scene's monitor; with
    // covers on the others every move still reaches the saver.
    SDL_SetWindowMouseGrab(w->sdl, layout.otherCount == 0 && saverWantsInput(w) ? SDL_TRUE : SDL_FALSE);
    // A cover shown without a window manager takes the focus; the scene's
    // window takes it back.
    SDL_RaiseWindow(w->sdl);
    if (saverWantsInput(w)) SDL_SetWindowInputFocus(w->sdl);
}

// Puts the saver's windows where the monitors are now.
void placeSaver(DesktopWindow* w, int rootWidth, int rootHeight) {
    arrangeSaver(w, measureSaverLayout(rootWidth, rootHeight), 0);
}

void dropBlank() {
    if (gBlank) x11DestroyWindow(gBlank);
    gBlank = 0;
}

int ensureVideo() {
    if (gVideoReady) return 1;
    if (!sdlLoad()) return 0;
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The display's own blanking and power saving go on while the saver
    // shows: a monitor that should sleep, sleeps.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Stop signals are ours (stop_signals.cpp), in every state.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (const char* driver = forcedVideoDriver()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    // SDL's start opens an X input method, which parses the locale's whole
    // table of compose sequences (half a megabyte, some 15 ms), and for it
    // switches to the user's locale and back, loading the C library's and
    // Xlib's locale files (half a millisecond). SDL hands us keys, never
    // composed text: it gets an empty table in the plain C locale, for its
    // start alone; what the program runs later (dialogs, the password
    // prompt) has the user's.
    struct StartVariable {
        const char* name;
        const char* value;
    };
    const StartVariable forStart[2] = {{"XCOMPOSEFILE", "/dev/null"}, {"LC_ALL", "C"}};
    std::string kept[2];
    int had[2];
    for (int i = 0; i < 2; ++i) {
        const char* user = getenv(forStart[i].name);
        had[i] = user != nullptr;
        kept[i] = user ? user : "";
        setenv(forStart[i].name, forStart[i].value, 1);
    }
    int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    for (int i = 0; i < 2; ++i) {
        if (had[i]) setenv(forStart[i].name, kept[i].c_str(), 1);
        else unsetenv(forStart[i].name);
    }
    if (!started) {
        fprintf(stderr, "snowlark: no display: %s\n", SDL_GetError());
        return 0;
    }
    gVideoReady = 1;
    return 1;
}

WindowHandle nativeId(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) return (WindowHandle)info.info.x11.window;
    return (WindowHandle)SDL_GetWindowID(window) | 0x100000000ull;
}

void post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    posted::push(&gPosted, WindowMessage{window, message, wParam, lParam});
}

// Translates one SDL event into window messages.
void translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN: {
        DesktopWindow* w = findSdlWindow(e.key.windowID);
        if (!w && gWindows[0].proc) w = &gWindows[0];
        if (!w) return;
        uint32_t message = (e.key.keysym.mod & KMOD_ALT) || e.key.keysym.sym == SDLK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN;
        post(w->handle, message, (uintptr_t)e.key.keysym.sym, 0);
        return;
    }
    case SDL_MOUSEBUTTONDOWN: {
        int x = e.button.x, y = e.button.y;
        DesktopWindow* w = findInputWindow(e.button.windowID, &x, &y);
        if (!w) return;
        intptr_t at = makePointParam(x, y);
        if (e.button.button == SDL_BUTTON_LEFT) post(w->handle, WM_LBUTTONDOWN, 0, at);
        else if (e.button.button == SDL_BUTTON_RIGHT) post(w->handle, WM_RBUTTONDOWN, 0, at);
        else if (e.button.button == SDL_BUTTON_MIDDLE) post(w->handle, WM_MBUTTONDOWN, 0, at);
        return;
    }
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        DesktopWindow* w = findInputWindow(e.wheel.windowID, &x, &y);
        if (w) post(w->handle, WM_MOUSEWHEEL, 0, 0);
        return;
    }
    case SDL_MOUSEMOTION: {
        int x = e.motion.x, y = e.motion.y;
        DesktopWindow* w = findInputWindow(e.motion.windowID, &x, &y);
        if (w) post(w->handle, WM_MOUSEMOVE, 0, makePointParam(x, y));
        return;
    }
    case SDL_WINDOWEVENT: {
        DesktopWindow* w = findSdlWindow(e.window.windowID);
        if (!w) return;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            gReclaimFocus = 0;
            post(w->handle, WM_ACTIVATEAPP, 1, 0);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            post(w->handle, WM_ACTIVATEAPP, 0, 0);
            // Another client took the focus (a notification, a chat window):
            // without it the saver could not be ended at all.
            if (saverWantsInput(w)) {
                gReclaimFocus = 1;
                gNextReclaimMs = platMonotonicMs() + 50;
            }
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            presenterInvalidate(&w->present);
            post(w->handle, WM_PAINT, 0, 0);
        }
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE) post(w->handle, WM_CLOSE, 0, 0);
        return;
    }
    case SDL_DISPLAYEVENT: {
        // A monitor came or went; SDL may learn of it after the screen's
        // own change of size was seen.
        DesktopWindow* w = saverWindow();
        int width = 0, height = 0;
        if (w && x11WindowSize(x11RootWindow(), &width, &height)) placeSaver(w, width, height);
        return;
    }
    case SDL_QUIT:
        // The session is ending the program (a signal): tear down at once.
        for (DesktopWindow& w : gWindows)
            if (w.proc) platDestroyWindow(w.handle);
        return;
    default:
        return;
    }
}

// Input on the overlay surfaces, as the saver window's messages.
void translateLayerInput() {
    DesktopWindow* w = saverWindow();
    if (!w || !w->layered) return;
    if (layerSaverTakeResized()) post(w->handle, WM_PAINT, 0, 0);
    LayerInput input;
    while (layerSaverTakeInput(&input)) {
        intptr_t at = pointerParam(*w, input.x, input.y);
        if (input.kind == LayerKey) post(w->handle, WM_KEYDOWN, input.key, 0);
        else if (input.kind == LayerMotion) post(w->handle, WM_MOUSEMOVE, 0, at);
        if (input.kind == LayerMotion)
            windowToFrame(frameArea(*w), kFrameWidth, kFrameHeight, input.x, input.y, &gLayerPointer.x,
                          &gLayerPointer.y);
        else if (input.kind == LayerWheel) post(w->handle, WM_MOUSEWHEEL, 0, 0);
        else if (input.button == 1) post(w->handle, WM_LBUTTONDOWN, 0, at);
        else if (input.button == 2) post(w->handle, WM_MBUTTONDOWN, 0, at);
        else if (input.button == 3) post(w->handle, WM_RBUTTONDOWN, 0, at);
    }
}

int nextTimerWait(uint64_t now) {
    int wait = 250;
    for (const Timer& t : gTimers) {
        if (!t.active) continue;
        int left = t.dueMs > now ? (int)(t.dueMs - now) : 0;
        if (left < wait) wait = left;
    }
    return wait;
}

// A new timer's first tick, at once.
int takeFirstTick(WindowMessage* message) {
    for (Timer& t : gTimers) {
        if (!t.active || !t.firstTick) continue;
        t.firstTick = 0;
        *message = WindowMessage{t.window, WM_TIMER, t.id, 0};
        return 1;
    }
    return 0;
}

// A due timer yields one WM_TIMER; ticks missed while busy are not made up.
int takeDueTimer(WindowMessage* message) {
    uint64_t now = platMonotonicMs();
    for (Timer& t : gTimers) {
        if (!t.active || now < t.dueMs) continue;
        t.dueMs += t.periodMs;
        if (t.dueMs <= now) t.dueMs = now + t.periodMs;
        *message = WindowMessage{t.window, WM_TIMER, t.id, 0};
        return 1;
    }
    return 0;
}

int pollHostWindows() {
    HostEvent event;
    int any = 0;
    while (x11PollHost(&event)) {
        for (DesktopWindow& w : gWindows) {
            if (!w.proc) continue;
            // The display changed size: the saver follows it and its monitors.
            if (event.kind == HostResized && w.kind == WindowKindSaver && event.window == x11RootWindow()) {
                placeSaver(&w, event.width, event.height);
                continue;
            }
            if (event.kind == HostDestroyed && (w.parent == event.window || w.xid == event.window)) {
                if (w.xid == event.window) w.lost = 1;
                platDestroyWindow(w.handle);
                any = 1;
            } else if (event.kind == HostResized && w.kind == WindowKindHosted && w.parent == event.window) {
                // SDL selects no events on a window it did not make, so it
                // is told the new size along with the server.
                PresentRect area = childArea(event.width, event.height);
                x11MoveResizeWindow(w.xid, area.x, area.y, area.width, area.height);
                SDL_SetWindowSize(w.sdl, area.width, area.height);
                presenterInvalidate(&w.present);
            }
        }
    }
    return any;
}

void destroyAllWindows() {
    for (DesktopWindow& w : gWindows)
        if (w.proc) platDestroyWindow(w.handle);
}

// Keeps the saver on top and its focus won back while it means to have them.
void keepSaverInFront() {
    DesktopWindow* w = saverWindow();
    if (!saverWantsInput(w)) return;
    uint64_t now = platMonotonicMs();
    if (gReclaimFocus && now >= gNextReclaimMs) {
        SDL_RaiseWindow(w->sdl);
        SDL_SetWindowInputFocus(w->sdl);
        gNextReclaimMs = now + 250;
    }
    if (now >= gNextRaiseMs) {
        // Restacked through our own connection: SDL would move the focus.
        raiseCovers();
        x11RaiseWindow(w->xid);
        gNextRaiseMs = now + 500;
    }
}

// A stop signal: the scene is torn down (music stopped, sound device
// closed), then the program dies by that signal, from whatever loop it is
// in: the window loop, a message box, the password prompt or the dialog.
[[noreturn]] void endOnStopSignal() {
    destroyAllWindows();
    releaseSaverLocks();
    desktopShutdown();
    fflush(nullptr);
    dieByStopSignal();
    exit(0);
}

}  // namespace

void desktopInit(const EarlyStart* early) {
    if (early && early->display) x11Adopt(early->display, (WindowHandle)early->blank);
    installStopSignals(endOnStopSignal);
}

void desktopShutdown() {
    // Windows still up (a start that failed after its window was made) let
    // their presenters finish first: a warm-up thread may still be writing
    // into the window surface that SDL frees below.
    for (DesktopWindow& w : gWindows)
        if (w.proc && !w.lost) presenterDestroy(&w.present);
    earlyFrameRelease(&gEarlyFrame);
    x11Close();
    if (gVideoLost || !sdlLoaded()) return;
    if (gVideoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}

int platRegisterClass(const char* className, WindowProc proc) {
    if (!className || !proc) return 0;
    gClassName = className;
    gClassProc = proc;
    return 1;
}

namespace {

// The saver's SDL window, titled gSaverTitle, where its monitor is; `layout`
// tells where that was. 1 ok.
int makeSaverSdlWindow(DesktopWindow* slot, SaverLayout* layout) {
    // The scene's monitor, above everything else; the other monitors get
    // black covers once the window is made.
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    *layout = measureSaverLayout(0, 0);
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SHOWN;
    // Without X11 (a Wayland compositor) only a full-screen window covers
    // the output.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && strcmp(driver, "x11") != 0) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const SDL_Rect& scene = layout->scene;
    slot->sdl = SDL_CreateWindow(gSaverTitle.c_str(), scene.x, scene.y, scene.w, scene.h, flags);
    return slot->sdl != nullptr;
}

// The saver's window holds the keyboard, lies over its monitor beside the
// covers of the others, and is watched for its end and the display's
// changes of size.
void setUpSaverWindow(DesktopWindow* slot, const SaverLayout& layout) {
    SDL_SetWindowKeyboardGrab(slot->sdl, SDL_TRUE);
    arrangeSaver(slot, layout, 1);
    x11WatchHost(slot->xid);
    x11WatchHost(x11RootWindow());
}

// The full-screen saver's start on the launcher's black window, when where
// the scene goes is known without SDL (one monitor, or a primary one among
// several) and the black window can show frames. 1 started.
int startEarlySaver(DesktopWindow* slot, const char* title) {
    if (!x11HasEarlyBlank()) return 0;
    int rects[8][4], primary = -1;
    int monitors = x11Monitors(rects, 8, &primary);
    if (monitors < 1 || (monitors > 1 && primary < 0)) return 0;
    // The monitor measureSaverLayout gives the scene in these cases.
    const int* monitor = rects[monitors == 1 ? 0 : primary];
    gBlank = x11ShowBlank();
    PresentRect scene = {monitor[0], monitor[1], monitor[2], monitor[3]};
    if (!earlyFramePrepare(&gEarlyFrame, gBlank, scene)) return 0;
    gSaverTitle = title ? title : "";
    slot->early = 1;
    slot->handle = gBlank;  // the program's name for the window, also once the black window is gone
    slot->xid = 0;
    return 1;
}

// The early saver's SDL window, made once its first frame is shown. 1 ok;
// otherwise the window is taken down from the message loop, as one that
// could not be made (the scene is drawing the frame now).
int finishEarlySaver(DesktopWindow* w) {
    earlyFrameRelease(&gEarlyFrame);
    w->early = 0;
    SaverLayout layout{};
    if (!ensureVideo() || !makeSaverSdlWindow(w, &layout) ||
        !presenterCreate(&w->present, w->sdl)) {
        fprintf(stderr, "snowlark: the saver's window could not be made: %s\n", SDL_GetError());
        if (w->sdl) SDL_DestroyWindow(w->sdl);
        w->sdl = nullptr;
        gEarlyFailed = 1;
        return 0;
    }
    w->xid = nativeId(w->sdl);
    setUpSaverWindow(w, layout);
    SDL_ShowCursor(gCursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return 1;
}

DesktopWindow* earlySaver() {
    DesktopWindow* w = saverWindow();
    return w && w->early ? w : nullptr;
}

}  // namespace

WindowHandle platCreateWindow(const char* className, int kind, WindowHandle parent, int width, int height,
                              const char* title) {
    if (gClassName != className) return 0;
    DesktopWindow* slot = nullptr;
    SaverLayout layout{};  // the saver's: where its window is made
    for (DesktopWindow& w : gWindows)
        if (!w.proc) {
            slot = &w;
            break;
        }
    if (!slot) return 0;
    *slot = DesktopWindow{};
    slot->kind = kind;
    slot->parent = parent;
    if (kind == WindowKindSaver && layerSaverOpen(title)) {
        slot->layered = 1;
        slot->handle = kLayeredSaverHandle;
        slot->proc = gClassProc;
        post(slot->handle, WM_ACTIVATEAPP, 1, 0);
        slot->proc(slot->handle, WM_CREATE, 0, 0);
        return slot->handle;
    }
    const char* driver = forcedVideoDriver();
    int onX11 = !(driver && strcmp(driver, "x11") != 0);
    if (kind == WindowKindSaver && !gVideoReady && onX11 && startEarlySaver(slot, title)) {
        slot->proc = gClassProc;
        // The window is the program's active one from the start.
        post(slot->handle, WM_ACTIVATEAPP, 1, 0);
        slot->proc(slot->handle, WM_CREATE, 0, 0);
        return slot->handle;
    }
    if (kind == WindowKindSaver && !gVideoReady && onX11 && !gBlank) gBlank = x11ShowBlank();
    if (!ensureVideo()) return 0;
    if (kind == WindowKindPreview || kind == WindowKindHosted) {
        // Our own child of the host's window: the host keeps its window and
        // its input as they are, and we select what we like on ours.
        PresentRect area = childArea(width, height);
        WindowHandle child = x11CreateChild(parent, area.x, area.y, area.width, area.height);
        if (!child) return 0;
        slot->sdl = SDL_CreateWindowFrom((void*)(uintptr_t)child);
        if (!slot->sdl) return 0;
        x11WatchHost(parent);
    } else {
        gSaverTitle = title ? title : "";
        if (!makeSaverSdlWindow(slot, &layout)) return 0;
    }
    if (!presenterCreate(&slot->present, slot->sdl)) {
        SDL_DestroyWindow(slot->sdl);
        *slot = DesktopWindow{};
        return 0;
    }
    // The X window id changes while a renderer is made; read it afterwards.
    slot->handle = nativeId(slot->sdl);
    slot->xid = slot->handle;
    slot->proc = gClassProc;
    if (kind == WindowKindHosted) {
        // Letterboxed at any host size, like the saver.
        post(slot->handle, WM_ACTIVATEAPP, 1, 0);
    } else if (kind == WindowKindSaver) {
        setUpSaverWindow(slot, layout);
        // The new top-level window makes the program the active one.
        post(slot->handle, WM_ACTIVATEAPP, 1, 0);
    } else {
        post(slot->handle, WM_PAINT, 0, 0);  // the first paint of a shown window
    }
    slot->proc(slot->handle, WM_CREATE, 0, 0);
    return slot->handle;
}

int platDestroyWindow(WindowHandle window) {
    DesktopWindow* w = findWindow(window);
    if (!w) return 0;
    WindowProc proc = w->proc;
    proc(window, WM_DESTROY, 0, 0);
    w = findWindow(window);
    if (!w) return 1;
    if (w->layered) {
        layerSaverClose();
    } else if (w->lost) {
        gVideoLost = 1;
    } else {
        presenterDestroy(&w->present);
        if (w->sdl) SDL_DestroyWindow(w->sdl);
    }
    if (w->kind == WindowKindSaver) {
        closeCovers();
        earlyFrameRelease(&gEarlyFrame);
        dropBlank();
    }
    *w = DesktopWindow{};
    posted::dropWindow(&gPosted, window);
    return 1;
}

int platGetWindowSize(WindowHandle window, int* width, int* height) { return x11WindowSize(window, width, height); }

int platMoveWindow(WindowHandle window, int x, int y, int width, int height) {
    DesktopWindow* w = findWindow(window);
    if (!w) return 0;
    // The saver window stands for a whole 640 x 480 display: it keeps covering
    // the real one and scales the frame.
    if (w->kind != WindowKindPreview) return 1;
    SDL_SetWindowPosition(w->sdl, x, y);
    SDL_SetWindowSize(w->sdl, width, height);
    return 1;
}

WindowHandle platGetForegroundWindow() { return x11ActiveWindow(); }

WindowHandle platGetActiveWindow() {
    for (const DesktopWindow& w : gWindows)
        if (w.proc && w.kind == WindowKindSaver) return w.handle;
    return 0;
}

int platGetMessage(WindowMessage* message) {
    for (;;) {
        if (posted::take(&gPosted, message)) return 1;
        if (posted::takeQuit(&gPosted, message)) return 0;
        if (stopSignalArrived()) endOnStopSignal();
        if (gEarlyFailed) {
            gEarlyFailed = 0;
            if (DesktopWindow* w = saverWindow()) platDestroyWindow(w->handle);
            continue;
        }
        if (takeFirstTick(message)) return 1;
        keepSaverInFront();
        SDL_Event e;
        if (gVideoReady) {
            while (SDL_PollEvent(&e)) translate(e);
            if (!posted::empty(&gPosted)) continue;
        }
        translateLayerInput();
        if (!posted::empty(&gPosted)) continue;
        if (pollHostWindows()) continue;
        if (takeDueTimer(message)) return 1;
        int wait = nextTimerWait(platMonotonicMs());
        if (layerSaverActive()) {
            layerSaverWait(wait);
        } else if (gVideoReady) {
            if (SDL_WaitEventTimeout(&e, wait)) translate(e);
        } else {
            poll(nullptr, 0, wait);
        }
    }
}

intptr_t platDispatchMessage(const WindowMessage* message) {
    DesktopWindow* w = findWindow(message->window);
    return w ? w->proc(message->window, message->message, message->wParam, message->lParam) : 0;
}

int platPostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    post(window, message, wParam, lParam);
    return 1;
}

void platPostQuitMessage(int exitCode) {
    posted::postQuit(&gPosted, exitCode);
}

intptr_t platDefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)wParam;
    (void)lParam;
    if (message == WM_CLOSE) platDestroyWindow(window);
    return 0;
}

uintptr_t platSetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
    if (periodMs == 0) periodMs = 1;
    for (Timer& t : gTimers) {
        if (t.active && t.window == window && t.id == id) {
            t.periodMs = periodMs;
            t.dueMs = platMonotonicMs() + periodMs;
            return id ? id : 1;
        }
    }
    // A new timer's first tick comes at once, not a period later, and ahead
    // of the window system's events waiting then: the scene draws its first
    // frame as soon as its window is up, not after SDL has gone through the
    // new window's focus and grab, which costs it a score of round trips.
    for (Timer& t : gTimers) {
        if (!t.active) {
            t = Timer{window, id, periodMs, platMonotonicMs() + periodMs, 1, 1};
            return id ? id : 1;
        }
    }
    return 0;
}

int platKillTimer(WindowHandle window, uintptr_t id) {
    for (Timer& t : gTimers) {
        // A timer set with id 0 is known to its owner by the id handed back.
        if (t.active && t.window == window && (t.id == id || (t.id == 0 && id == 1))) {
            t.active = 0;
            return 1;
        }
    }
    return 0;
}

int platShowCursor(int show) {
    gCursorCounter += show ? 1 : -1;
    // Only the full-screen saver hides the pointer; a preview or a hosted
    // scene leaves it to its host.
    if (gVideoReady && saverWindow()) SDL_ShowCursor(gCursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return gCursorCounter;
}

// Screen coordinates, as the saver's pointer messages carry them.
int platGetCursorPos(Point32* position) {
    int x = 0, y = 0;
    if (layerSaverActive()) {
        // A compositor tells where the pointer is only as it moves over the
        // surfaces: until then, the middle of the frame.
        *position = gLayerPointer;
        return 1;
    }
    // Before SDL's video the server is asked directly: SDL would start for it.
    if (!gVideoReady && earlySaver()) x11PointerPosition(&x, &y);
    else if (ensureVideo()) SDL_GetGlobalMouseState(&x, &y);
    *position = Point32{x, y};
    return 1;
}

int platSetCursorPos(int x, int y) {
    if (!gVideoReady) return 0;
    return SDL_WarpMouseGlobal(x, y) == 0;
}

// The frame is always 640 x 480; the window scales it to the real display,
// which takes the place of switching the monitor's mode.
int platChangeDisplayMode(int width, int height, int bitsPerPixel) {
    return (width == kFrameWidth && height == kFrameHeight && bitsPerPixel == 16) ? 0 : 1;
}

int platRestoreDisplayMode() { return 0; }

void platUpdateAllWindows() {
    for (const DesktopWindow& w : gWindows)
        if (w.proc) post(w.handle, WM_PAINT, 0, 0);
}

DcHandle platGetWindowDc(WindowHandle window) { return memgdi::createContext(memgdi::DcWindow, window); }
void platDeleteBitmap(BitmapHandle bitmap) { memgdi::deleteSection(bitmap); }

namespace {

// Shows a bottom-up 16-bit picture of the memory context `source` in `area`
// of the window of `windowDc`; the area is in window pixels, or the frame's
// letterbox when `area` is null.
void presentToWindow(DcHandle windowDc, DcHandle source, int width, int height, const PresentRect* area) {
    memgdi::Context* target = memgdi::context(windowDc);
    DesktopWindow* w = target ? findWindow(target->window) : nullptr;
    uint16_t* bits;
    int srcWidth, srcHeight;
    if (!w || !memgdi::pixels(source, &bits, &srcWidth, &srcHeight)) return;
    if (width > srcWidth) width = srcWidth;
    if (height > srcHeight) height = srcHeight;
    if (width <= 0 || height <= 0) return;
    // The picture's top `height` rows: in bottom-up memory, the last ones.
    const uint16_t* rows = bits + (size_t)(srcHeight - height) * (size_t)srcWidth;
    if (w->layered) return layerSaverPresent(rows, srcWidth, width, height, area);
    if (w->early) {
        // The first frame, then the window that shows the next ones, which
        // shows this one too before the black window goes.
        if (!area) earlyFramePresent(&gEarlyFrame, rows, srcWidth, width, height);
        if (!finishEarlySaver(w)) return;
    }
    int outWidth = 0, outHeight = 0;
    presenterOutputSize(&w->present, w->sdl, &outWidth, &outHeight);
    PresentRect place = area ? *area : letterboxRect(width, height, outWidth, outHeight);
    presentFrame(&w->present, w->sdl, rows, srcWidth, width, height, place);
    if (gBlank && w->kind == WindowKindSaver && w->present.framesShown) dropBlank();
}

}  // namespace

void platPresent(DcHandle windowDc, DcHandle source, int width, int height) {
    presentToWindow(windowDc, source, width, height, nullptr);
}

void platStretchToWindow(DcHandle windowDc, DcHandle source, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    PresentRect area = {0, 0, dstWidth, dstHeight};
    presentToWindow(windowDc, source, srcWidth, srcHeight, &area);
}
