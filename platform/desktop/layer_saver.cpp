/*
 * Passes the saver's waits, input and frames on to the layer-shell module through its function
 * table. A successful layerSaverOpen sets gActive, which gates the other calls: before it, and
 * after layerSaverClose, they do nothing or return 0, except that layerSaverFrameArea fits the
 * screen into a 0 x 0 surface.
 */
#include "platform/desktop/layer_saver.h"

#include "platform/desktop/own_modules.h"
#include "platform/desktop/present_software.h"
#include "platform/desktop/stop_signals.h"
#include "render/screen_geometry.h"

namespace {

const LayerShell* gShell = nullptr;
int gActive = 0;
LayerShellHost gHost;

// The module, loaded and opened once: nullptr without a compositor that
// offers the layer shell.
const LayerShell* layerShell() {
    static int tried = 0;
    if (tried) return gShell;
    // Set before the load, so a failure is remembered too and later calls return nullptr without
    // another attempt.
    tried = 1;
    LayerShellOpen open = (LayerShellOpen)ownModuleEntry("snowlark-layers.so", kLayerShellEntry);
    if (!open) return nullptr;
    // The module keeps this pointer for its stop-pipe watch, so the struct must outlive the call.
    gHost = LayerShellHost{stopSignalPipe(), stopSignalPipeReadable};
    gShell = open(&gHost);
    return gShell;
}

}  // namespace

int layerSaverOpen(const char* title) {
    if (!layerSaverWanted()) return 0;
    const LayerShell* shell = layerShell();
    if (!shell || !shell->cover(title ? title : "")) return 0;
    gActive = 1;
    return 1;
}

int layerSaverActive() { return gActive; }

// gShell stays set, so a later layerSaverOpen can cover the outputs again without reloading the
// module.
void layerSaverClose() {
    if (!gActive) return;
    gShell->uncover();
    gActive = 0;
}

void layerSaverWait(int timeoutMs) {
    if (gActive) gShell->wait(timeoutMs);
}

int layerSaverTakeInput(LayerInput* input) { return gActive && gShell->takeInput(input); }

int layerSaverTakeResized() { return gActive && gShell->takeResized(); }

PresentRect layerSaverFrameArea() {
    int width = 0, height = 0;
    if (gActive) gShell->sceneSize(&width, &height);
    return letterboxRect(kScreenWidth, kScreenHeight, width, height);
}

void layerSaverPresent(const uint16_t* rows, int stridePixels, int width, int height, const PresentRect* area) {
    if (!gActive) return;
    int outWidth = 0, outHeight = 0;
    gShell->sceneSize(&outWidth, &outHeight);
    PresentRect place = area ? *area : letterboxRect(width, height, outWidth, outHeight);
    int pitch = 0;
    // Must come before show: it makes or reuses the module's frame at this size, and the
    // conversion writes straight into it. If either fails, show is skipped.
    void* bits = gShell->frameBits(width, height, &pitch);
    if (!bits || !convertFrameTo32(rows, stridePixels, width, height, bits, pitch)) return;
    gShell->show(place.x, place.y, place.width, place.height);
}

void layerSaverReleaseKeyboard(int release) {
    if (gActive) gShell->releaseKeyboard(release);
}
