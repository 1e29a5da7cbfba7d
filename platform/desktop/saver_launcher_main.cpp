// The installed executable: a launcher that links only Xlib and the C
// library. A full-screen saver start on X11 gets its black window from here,
// before the loader maps anything more; then the program proper is loaded
// from lib/ (saver_program.h) and runs with what was made. The program maps
// SDL itself (sdl_library.h): that start after its first frame, which goes
// into this black window, every other start at once.
// Until the program installs its handlers, a stop signal kills the process
// outright, by that signal: there is nothing to clean up yet but what the
// kernel and the X server take down with it.
#include "platform/desktop/own_modules.h"
#include "platform/desktop/saver_lock_file.h"
#include "platform/desktop/saver_program.h"
#include "platform/desktop/saver_video_choice.h"
#include "platform/desktop/sdl_library.h"
#include "platform/desktop/x11_blank.h"
#include "shell/shell_state.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The command lines that surely start the full-screen saver: a saver switch
// alone. Any other leaves the black window to the program, which maps it at
// the same point of its start as it always has.
int plainSaverStart(int argc, char** argv) {
    if (argc != 2) return 0;
    const char* const switches[] = {"/s", "-s", "/S", "-S"};
    for (const char* word : switches)
        if (strcmp(argv[1], word) == 0) return 1;
    return 0;
}

// The single-instance lock first, so that a second saver shows nothing: it
// finds the lock held and leaves, as it always did, before mapping a window.
// Anything that cannot be had leaves the whole start to the program.
void showEarlyBlank(EarlyStart* early) {
    if (!earlyBlankWanted() || !getenv("DISPLAY")) return;
    int lock = openSaverLockFile(kSaverClassName, 0);
    if (lock < 0) return;
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        close(lock);
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    Window blank = display ? x11MapBlank(display) : 0;
    if (!blank) {
        if (display) XCloseDisplay(display);
        close(lock);
        return;
    }
    *early = EarlyStart{display, blank, lock};
}

}  // namespace

int main(int argc, char** argv) {
    EarlyStart early = {nullptr, 0, -1};
    if (plainSaverStart(argc, argv)) showEarlyBlank(&early);
    // The program's calls into SDL are bound as they are first made, after
    // it has loaded SDL; where the loader binds every call at once
    // (LD_BIND_NOW), SDL must be there before the program.
    const char* bindNow = getenv("LD_BIND_NOW");
    if (bindNow && *bindNow) dlopen(kSdlLibrary, RTLD_NOW | RTLD_GLOBAL);
    SaverProgramMain program = (SaverProgramMain)ownModuleEntryLazy(kSaverProgramFile, kSaverProgramEntry);
    if (!program) return 1;
    return program(argc, argv, &early);
}
