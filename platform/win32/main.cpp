// The process entry: the system hands over the command line without the
// program's name, as the saver conventions expect.
#include "platform/win32/win32_api.h"
#include "shell/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    return saverMain((InstanceHandle)instance, commandLine ? commandLine : "");
}
