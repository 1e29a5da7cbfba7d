// Components loaded by name. A name is never handed to the dynamic loader as
// it is: it maps to a fixed file in the program's own library folder (see
// own_modules.h).
#include "platform/library.h"

#include "platform/desktop/above_saver.h"
#include "platform/desktop/gtk_ui_loader.h"
#include "platform/desktop/own_modules.h"
#include "platform/password_components.h"
#include "platform/windowing.h"

#include <cstring>
#include <dlfcn.h>
#include <strings.h>

namespace {

struct ComponentFile {
    const char* name;  // as the program asks for it, any case
    const char* file;  // in <executable folder>/lib
};

const ComponentFile kComponents[] = {
    {"PASSWORD.CPL", "snowlark-password.so"},
    {"MPR.DLL", "snowlark-mpr.so"},
};

VerifyScreenSavePwdFunction gVerify = nullptr;

// While the prompt is open the saver's frames go on and close requests reach
// its window procedure, as a modal dialog of the classic window system
// dispatches the thread's messages.
constexpr unsigned kPumpPeriodMs = 50;

// The verifying prompt is another client's window on the display: the saver
// lets go of keyboard and pointer while it is open (the prompt grabs them
// itself) and takes them back afterwards.
int verifyAboveSaver(WindowHandle saverWindow) {
    SaverGrab grab = releaseSaverGrab();
    const GtkUi* ui = desktopGtkUi();
    unsigned pump = ui ? ui->startPump(kPumpPeriodMs) : 0;
    int verified = gVerify(saverWindow);
    if (ui) ui->stopPump(pump);
    restoreSaverGrab(grab);
    return verified;
}

}  // namespace

LibraryHandle platLoadLibrary(const char* name) {
    if (!name) return 0;
    const char* file = nullptr;
    for (const ComponentFile& c : kComponents)
        if (strcasecmp(name, c.name) == 0) file = c.file;
    if (!file) return 0;
    // The components run GTK loops of their own: the GTK module first, whose
    // watch on the main context lets a stop signal end those loops too.
    desktopGtkUi();
    return (LibraryHandle)openOwnModule(file);
}

void* platGetProcAddress(LibraryHandle library, const char* functionName) {
    if (!library || !functionName) return nullptr;
    void* function = dlsym((void*)library, functionName);
    if (function && strcmp(functionName, VERIFY_FUNCTION) == 0) {
        gVerify = (VerifyScreenSavePwdFunction)function;
        return (void*)&verifyAboveSaver;
    }
    return function;
}

void platFreeLibrary(LibraryHandle library) {
    if (library) dlclose((void*)library);
}
