// The process entry: joins the arguments back into one command line, as the
// saver conventions hand it over, and runs the saver.
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/stop_signals.h"
#include "platform/desktop/session_bus.h"
#include "shell/shell.h"

#include <string>

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    keepSessionBusUnstarted();
    desktopInit(argc, argv);
    int code = saverMain((InstanceHandle)1, commandLine.c_str());
    desktopShutdown();
    // A stop signal that came where no loop watched for it (a mode without
    // a window, or at the very end) ends the program here, by the signal.
    fflush(nullptr);
    dieByStopSignal();
    return code;
}
