// The program proper's entry: joins the arguments back into one command line,
// as the saver conventions hand it over, and runs the saver.
#include "platform/desktop/saver_program.h"

#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/sdl_library.h"
#include "platform/desktop/session_bus.h"
#include "platform/desktop/stop_signals.h"
#include "shell/shell.h"
#include "shell/shell_state.h"

#include <cstdio>
#include <string>

extern "C" __attribute__((visibility("default"))) int snowlarkSaverMain(int argc, char** argv,
                                                                       const EarlyStart* early) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    // A full-screen start on the launcher's black window shows its first
    // frame before SDL is mapped; every other start has SDL from here on.
    if (!early->blank && !sdlLoad()) return 1;
    keepSessionBusUnstarted();
    if (early->saverLockFd >= 0) adoptSaverLock(kSaverClassName, early->saverLockFd);
    desktopInit(early);
    int code = saverMain((InstanceHandle)1, commandLine.c_str());
    desktopShutdown();
    // A stop signal that came where no loop watched for it (a mode without
    // a window, or at the very end) ends the program here, by the signal.
    fflush(nullptr);
    dieByStopSignal();
    return code;
}
