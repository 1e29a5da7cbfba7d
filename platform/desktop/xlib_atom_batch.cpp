// SDL's X11 start asks the server for some forty atoms one at a time, each
// a round trip: a millisecond on an idle machine, several on a busy one.
// This definition, exported from the executable as shmget's is, stands in
// for Xlib's. When a connection first asks for the first of SDL's atoms, all
// of them are asked for in one batch, which fills the connection's own atom
// cache; each of SDL's requests is then answered from there, as Xlib answers
// any atom it has seen. Every answer is the server's; only the waits go.
// Where SDL reaches Xlib some other way, nothing changes.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <string.h>

namespace {

using InternAtom = Atom (*)(Display*, const char*, Bool);

// In the order SDL asks for them, first while its video starts, then while
// it makes a window.
const char* const kSdlAtoms[] = {
    "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_NAME", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_FOCUSED", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_NAME", "_NET_WM_ICON_NAME", "_NET_WM_ICON",
    "_NET_WM_PING", "_NET_WM_WINDOW_OPACITY", "_NET_WM_USER_TIME", "_NET_ACTIVE_WINDOW", "_NET_FRAME_EXTENTS",
    "_SDL_WAKEUP", "UTF8_STRING", "PRIMARY", "XdndEnter", "XdndPosition", "XdndStatus", "XdndTypeList",
    "XdndActionCopy", "XdndDrop", "XdndFinished", "XdndSelection", "XKLAVIER_STATE", "_NET_SUPPORTING_WM_CHECK",
    "EDID", "_NET_WM_PID", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "STRING", "XdndAware",
};
constexpr int kSdlAtomCount = (int)(sizeof kSdlAtoms / sizeof kSdlAtoms[0]);

InternAtom gNext = nullptr;
Display* gBatched = nullptr;  // the connection last asked for the batch

}  // namespace

extern "C" Atom XInternAtom(Display* display, const char* name, Bool onlyIfExists) {
    InternAtom next = __atomic_load_n(&gNext, __ATOMIC_ACQUIRE);
    if (!next) {
        next = (InternAtom)dlsym(RTLD_NEXT, "XInternAtom");
        __atomic_store_n(&gNext, next, __ATOMIC_RELEASE);
    }
    if (!next) return None;
    if (!onlyIfExists && name && strcmp(name, kSdlAtoms[0]) == 0 &&
        __atomic_exchange_n(&gBatched, display, __ATOMIC_ACQ_REL) != display) {
        Atom atoms[kSdlAtomCount];
        XInternAtoms(display, (char**)kSdlAtoms, kSdlAtomCount, False, atoms);
    }
    return next(display, name, onlyIfExists);
}
