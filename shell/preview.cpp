#include "shell/preview.h"

#include "platform/gdi.h"
#include "render/bitmap_resource.h"
#include "render/pixel_format.h"
#include "render/surface.h"
#include "shell/shell_state.h"

namespace {

constexpr int kPreviewId = 201;
constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 120;

}  // namespace

void paintPreview(WindowHandle window) {
    (void)window;
    // The bitmap is loaded afresh for every paint, into a surface of its own
    // that lives only for this paint. A paint that cannot get memory paints
    // nothing rather than interrupting the host with message boxes.
    DcHandle screen = platGetScreenDc();
    DcHandle dc = platCreateMemoryDc(screen);
    platReleaseScreenDc(screen);
    if (!dc) return;
    BitmapInfoHeader header{40, kPreviewWidth, kPreviewHeight, 1, 16, 0, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    BitmapHandle bitmap = platCreateDibSection(dc, &header, &bits);
    if (bitmap) {
        BitmapHandle previous = platSelectBitmap(dc, bitmap);
        platFillBlack(dc, kPreviewWidth, kPreviewHeight);
        // The preview runs no scene set-up, so the pixel format is measured
        // here, on the paint's own surface.
        PixelFormat format{};
        DibImage image{nullptr, &header, &header, nullptr, bits};
        probePixelFormat(dc, &image, 16, &format);
        drawBitmapResource(format, dc, 0, 0, kPreviewId);
        platStretchToWindow(gShell.windowDc, dc, kPreviewWidth, kPreviewHeight, gShell.previewSize[0],
                            gShell.previewSize[1]);
        platSelectBitmap(dc, previous);
        platDeleteBitmap(bitmap);
    }
    platDeleteDc(dc);
}
