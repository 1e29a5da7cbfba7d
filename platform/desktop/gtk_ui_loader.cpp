/*
 * Loads the GTK module on the first request, hands it the program's functions and remembers the
 * outcome, failure included, for later calls.
 */
#include "platform/desktop/gtk_ui_loader.h"

#include "platform/desktop/own_modules.h"
#include "platform/desktop/stop_signals.h"
#include "platform/resources.h"

namespace {

// Lives as long as the program because the module keeps the pointer.
GtkUiHost gHost;

}  // namespace

const GtkUi* desktopGtkUi() {
    static int tried = 0;
    static const GtkUi* ui = nullptr;
    if (tried) return ui;
    tried = 1;
    GtkUiOpen open = (GtkUiOpen)ownModuleEntry("snowlark-gtk.so", kGtkUiEntry);
    if (!open) return nullptr;
    gHost = GtkUiHost{platFindResource, platGetMessage, platDispatchMessage, stopSignalPipe(), stopSignalPipeReadable};
    ui = open(&gHost);
    return ui;
}
