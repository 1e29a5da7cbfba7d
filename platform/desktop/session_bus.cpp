#include "platform/desktop/session_bus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bus a user session manager keeps at $XDG_RUNTIME_DIR/bus, which the
// libraries find without being told.
int runtimeBusFound() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') return 0;
    std::string path = std::string(runtime) + "/bus";
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

}  // namespace

void keepSessionBusUnstarted() {
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if ((address && address[0] != '\0') || runtimeBusFound()) return;
    // An address of no known transport: connecting fails at once, where an
    // unset one would autolaunch a bus. GTK's accessibility bridge would
    // start a bus of its own as well.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
}
