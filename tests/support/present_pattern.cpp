// Shows a fixed 640 x 480 test picture full screen through the desktop
// platform's own window and present calls, so that screenshots of the paths
// it can take can be compared. Every 15-bit colour occurs, and neighbouring
// pixels always differ, so a pixel shifted by scaling shows.
//   present_pattern [EXPECTED.ppm]
// writes the picture as the display should show it 1:1 (8 bits a channel,
// 5-bit values widened by repeating their top bits), prints "shown" once the
// picture is presented, and runs until it is killed.
#include "platform/gdi.h"
#include "platform/windowing.h"

#include <cstdio>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

uint16_t patternPixel(int x, int y) {
    // Multiplying by an odd number permutes each run of 32768 indices.
    return (uint16_t)(((uint32_t)(y * kWidth + x) * 4097u) & 0x7fffu);
}

int widen(int five) { return (five << 3) | (five >> 2); }

int writeExpected(const char* path) {
    FILE* file = fopen(path, "wb");
    if (!file) return 0;
    fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint16_t p = patternPixel(x, y);
            unsigned char rgb[3] = {(unsigned char)widen((p >> 10) & 31), (unsigned char)widen((p >> 5) & 31),
                                    (unsigned char)widen(p & 31)};
            fwrite(rgb, 1, 3, file);
        }
    return fclose(file) == 0;
}

DcHandle gPicture = 0;

intptr_t patternProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_PAINT && gPicture) {
        DcHandle dc = platGetWindowDc(window);
        platPresent(dc, gPicture, kWidth, kHeight);
        platDeleteDc(dc);
        return 0;
    }
    if (message == WM_DESTROY) platPostQuitMessage(0);  // a signal ends the program
    return platDefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && !writeExpected(argv[1])) return 2;
    DcHandle screen = platGetScreenDc();
    DcHandle picture = platCreateMemoryDc(screen);
    platReleaseScreenDc(screen);
    BitmapInfoHeader header{40, kWidth, kHeight, 1, 16, 0, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    BitmapHandle bitmap = platCreateDibSection(picture, &header, &bits);
    if (!bitmap) return 1;
    platSelectBitmap(picture, bitmap);
    uint16_t* rows = (uint16_t*)bits;  // bottom-up
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) rows[(kHeight - 1 - y) * kWidth + x] = patternPixel(x, y);

    if (!platRegisterClass("PresentPattern", patternProc)) return 1;
    WindowHandle window = platCreateWindow("PresentPattern", WindowKindSaver, 0, kWidth, kHeight, "Present Pattern");
    if (!window) return 1;
    gPicture = picture;
    DcHandle dc = platGetWindowDc(window);
    platPresent(dc, picture, kWidth, kHeight);
    platDeleteDc(dc);
    printf("shown\n");
    fflush(stdout);
    WindowMessage message;
    while (platGetMessage(&message)) platDispatchMessage(&message);
    return 0;
}
