#include "platform/desktop/gtk_ui_loader.h"

#include "platform/desktop/own_modules.h"
#include "platform/desktop/stop_signals.h"
#include "platform/resources.h"

#include <cstdio>
#include <dlfcn.h>

namespace {

GtkUiHost gHost;

}  // namespace

const GtkUi* desktopGtkUi() {
    static int tried = 0;
    static const GtkUi* ui = nullptr;
    if (tried) return ui;
    tried = 1;
    void* module = openOwnModule("snowlark-gtk.so");
    GtkUiOpen open = module ? (GtkUiOpen)dlsym(module, kGtkUiEntry) : nullptr;
    if (!open) {
        const char* why = dlerror();
        fprintf(stderr, "snowlark: lib/snowlark-gtk.so did not load: %s\n", why ? why : "missing, or open to others");
        return nullptr;
    }
    gHost = GtkUiHost{platFindResource, platGetMessage, platDispatchMessage, stopSignalPipe(), stopSignalPipeReadable};
    ui = open(&gHost);
    return ui;
}
