// The finished frame reaches the saver window scaled into its place on the
// primary monitor, and the preview picture is stretched over its window.
#include "platform/gdi.h"
#include "platform/win32/frame_placement.h"
#include "platform/windowing.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Leaves each message to the platform's default handling and paints nothing itself, so the colours
// read back below come from the test's own present and stretch calls.
intptr_t passOn(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platDefWindowProc(window, message, wParam, lParam);
}

// Holds a memory DC and the bitmap selected into it. There is no destructor and a copy shares the
// same handles, so release() must run once per picture. The field previous keeps the bitmap the DC
// started with, which has to go back before the other one is deleted.
struct Picture {
    DcHandle dc = 0;
    BitmapHandle bitmap = 0;
    BitmapHandle previous = 0;
    uint16_t* bits = nullptr;
};

// A 16-bit picture whose left half is red and right half blue (5-5-5).
Picture makeHalves(int width, int height) {
    Picture p;
    DcHandle screen = platGetScreenDc();
    p.dc = platCreateMemoryDc(screen);
    platReleaseScreenDc(screen);
    BitmapInfoHeader header{40, width, height, 1, 16, 0, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    p.bitmap = platCreateDibSection(p.dc, &header, &bits);
    p.previous = platSelectBitmap(p.dc, p.bitmap);
    p.bits = (uint16_t*)bits;
    // Indexing by y * width assumes rows without padding. DIB rows are padded to 4 bytes, so at 2
    // bytes a pixel the width must be even, as 640 and 160 are. A positive height stores the
    // bottom row first, which does not matter here because every row is the same.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.bits[y * width + x] = x < width / 2 ? 0x7C00 : 0x001F;
    return p;
}

void release(Picture& p) {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one is selected
    // back first.
    platSelectBitmap(p.dc, p.previous);
    platDeleteBitmap(p.bitmap);
    platDeleteDc(p.dc);
}

COLORREF shown(DcHandle windowDc, int x, int y) { return GetPixel((HDC)windowDc, x, y); }

TEST(Win32Presentation, TheFrameFillsItsPlaceOnThePrimaryMonitor) {
    // Static, so the class is registered once per process even if the test is repeated; Windows
    // refuses a second registration of the same name.
    static int registered = platRegisterClass("presentation test", passOn);
    ASSERT_EQ(registered, 1);
    WindowHandle saver = platCreateWindow("presentation test", WindowKindSaver, 0, 640, 480, "test");
    ASSERT_NE(saver, 0u);
    int width = 0, height = 0;
    ASSERT_EQ(platGetWindowSize(saver, &width, &height), 1);
    // The saver window covers all monitors together, although 640 x 480 was asked for; only the
    // picture inside it is limited to the primary monitor.
    EXPECT_EQ(width, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(height, GetSystemMetrics(SM_CYVIRTUALSCREEN));

    DcHandle windowDc = platGetWindowDc(saver);
    Picture frame = makeHalves(640, 480);
    platPresent(windowDc, frame.dc, 640, 480);
    FramePlacement p = placeFrame(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 640, 480);
    const int middle = p.y + p.height / 2;
    // The samples stay a few pixels off the outer edges and the colour seam, where scaling may mix
    // colours. On a 1280 x 720 monitor the place is 960 wide from x = 160, so red is read at 162
    // and 637, and blue at 643 and 1118.
    EXPECT_EQ(shown(windowDc, p.x + 2, middle), RGB(255, 0, 0));
    EXPECT_EQ(shown(windowDc, p.x + p.width / 2 - 3, middle), RGB(255, 0, 0));
    EXPECT_EQ(shown(windowDc, p.x + p.width / 2 + 3, middle), RGB(0, 0, 255));
    EXPECT_EQ(shown(windowDc, p.x + p.width - 2, p.y + p.height - 2), RGB(0, 0, 255));

    // The preview: a child of the given size with the picture stretched over it.
    WindowHandle preview = platCreateWindow("presentation test", WindowKindPreview, saver, 200, 100, "test");
    ASSERT_NE(preview, 0u);
    DcHandle previewDc = platGetWindowDc(preview);
    Picture still = makeHalves(160, 120);
    platStretchToWindow(previewDc, still.dc, 160, 120, 200, 100);
    // The seam at column 80 of 160 stretches to column 100 of 200, so 98 must still be red and 102
    // already blue.
    EXPECT_EQ(shown(previewDc, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(shown(previewDc, 98, 50), RGB(255, 0, 0));
    EXPECT_EQ(shown(previewDc, 102, 50), RGB(0, 0, 255));
    EXPECT_EQ(shown(previewDc, 198, 98), RGB(0, 0, 255));

    release(still);
    release(frame);
    // Destroying the saver window takes its child, the preview, with it.
    EXPECT_EQ(platDestroyWindow(saver), 1);
}

}  // namespace
