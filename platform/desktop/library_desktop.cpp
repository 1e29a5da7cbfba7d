// Components loaded by name. A name is never handed to the dynamic loader as
// it is: it maps to a fixed file in the program's own library folder, found
// from the executable's real location, and that file is loaded by absolute
// path. Neither the current directory nor a search path the environment can
// change is consulted, and a file that others could have replaced is refused.
#include "platform/library.h"

#include "platform/desktop/above_saver.h"
#include "platform/password_components.h"
#include "platform/windowing.h"

#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <glib.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ComponentFile {
    const char* name;  // as the program asks for it, any case
    const char* file;  // in <executable folder>/lib
};

const ComponentFile kComponents[] = {
    {"PASSWORD.CPL", "snowlark-password.so"},
    {"MPR.DLL", "snowlark-mpr.so"},
};

std::string executableFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    path[n] = '\0';
    std::string folder(path);
    size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// Only a regular file (or folder) that no one but its owner may change, and
// whose owner is root or this user.
int trusted(const std::string& path, int wantFolder) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return 0;
    if (wantFolder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return 0;
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return 0;
    return st.st_uid == 0 || st.st_uid == getuid();
}

VerifyScreenSavePwdFunction gVerify = nullptr;

// Runs in the prompt's main loop once per frame period: the saver's queue is
// served up to and including its next frame tick, so frames go on behind the
// prompt and close requests reach the window procedure, as a modal dialog of
// the classic window system dispatches the thread's messages. Called a period
// after the last tick, the next one is due, so the call hardly ever waits.
constexpr guint kPumpPeriodMs = 50;

gboolean pumpSaverMessages(gpointer) {
    WindowMessage message;
    do {
        if (!platGetMessage(&message)) return G_SOURCE_REMOVE;  // the quit stays pending for the main loop
        platDispatchMessage(&message);
    } while (message.message != WM_TIMER);
    return G_SOURCE_CONTINUE;
}

// The verifying prompt is another client's window on the display: the saver
// lets go of keyboard and pointer while it is open (the prompt grabs them
// itself) and takes them back afterwards.
int verifyAboveSaver(WindowHandle saverWindow) {
    SaverGrab grab = releaseSaverGrab();
    // Below the prompt's own input and drawing.
    guint pump = g_timeout_add_full(G_PRIORITY_LOW, kPumpPeriodMs, pumpSaverMessages, nullptr, nullptr);
    int verified = gVerify(saverWindow);
    GSource* source = g_main_context_find_source_by_id(nullptr, pump);
    if (source && !g_source_is_destroyed(source)) g_source_remove(pump);
    restoreSaverGrab(grab);
    return verified;
}

}  // namespace

LibraryHandle platLoadLibrary(const char* name) {
    if (!name) return 0;
    const char* file = nullptr;
    for (const ComponentFile& c : kComponents)
        if (strcasecmp(name, c.name) == 0) file = c.file;
    std::string folder = executableFolder();
    if (!file || folder.empty()) return 0;
    std::string libraryFolder = folder + "/lib";
    std::string path = libraryFolder + "/" + file;
    if (!trusted(libraryFolder, 1) || !trusted(path, 0)) return 0;
    return (LibraryHandle)dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
