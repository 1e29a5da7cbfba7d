/*
 * Works out where a frame sits in a window and converts points and rows between the two, in
 * integer arithmetic with no state kept between calls. The area letterboxRect returns can be
 * handed on to the other conversions; a picture, its bars and its pointer positions agree only
 * when they are given the same area.
 */
#include "platform/desktop/present_geometry.h"

#include <cstdint>

PresentRect letterboxRect(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return PresentRect{0, 0, 0, 0};
    // Compare the shapes exactly in integers: a wider window gets side bars,
    // a taller one bars above and below.
    int64_t frameShape = (int64_t)frameWidth * windowHeight;
    // A 640 x 480 frame in a 1920 x 1080 window gives 691200 against 921600: the window is wider,
    // so the picture gets width 1440 at x 240.
    int64_t windowShape = (int64_t)windowWidth * frameHeight;
    if (frameShape == windowShape) return PresentRect{0, 0, windowWidth, windowHeight};
    if (frameShape > windowShape) {
        int height = (int)((int64_t)frameHeight * windowWidth / frameWidth);
        return PresentRect{0, (windowHeight - height) / 2, windowWidth, height};
    }
    int width = (int)((int64_t)frameWidth * windowHeight / frameHeight);
    return PresentRect{(windowWidth - width) / 2, 0, width, windowHeight};
}

PresentRect childArea(int hostWidth, int hostHeight) {
    int width = hostWidth < kMaxChildSide ? hostWidth : kMaxChildSide;
    int height = hostHeight < kMaxChildSide ? hostHeight : kMaxChildSide;
    return PresentRect{(hostWidth - width) / 2, (hostHeight - height) / 2, width, height};
}

void windowToFrame(PresentRect area, int frameWidth, int frameHeight, int windowX, int windowY, int* frameX,
                   int* frameY) {
    // Floor division: a point left of or above the picture maps below 0.
    auto scale = [](int v, int from, int to) {
        int64_t n = (int64_t)v * to;
        // With 640 frame pixels over 1440 window pixels, one pixel left of the area gives n = -640
        // and the result -1; plain division would give 0, a column of the picture.
        return (int)(n >= 0 ? n / from : -((-n + from - 1) / from));
    };
    *frameX = area.width > 0 ? scale(windowX - area.x, area.width, frameWidth) : 0;
    *frameY = area.height > 0 ? scale(windowY - area.y, area.height, frameHeight) : 0;
}

void frameToWindow(PresentRect area, int frameWidth, int frameHeight, int frameX, int frameY, int* windowX,
                   int* windowY) {
    // The first window pixel that maps back to the frame pixel, so that a
    // pointer placed in frame coordinates reads back the same.
    auto scale = [](int v, int from, int to) {
        int64_t n = (int64_t)v * to;
        // Rounds up: with 640 over 1440, frame pixel 1 goes to offset 3, which maps back to 1,
        // while offset 2 still maps to 0.
        return (int)(n >= 0 ? (n + from - 1) / from : -(-n / from));
    };
    *windowX = area.x + (frameWidth > 0 ? scale(frameX, frameWidth, area.width) : 0);
    *windowY = area.y + (frameHeight > 0 ? scale(frameY, frameHeight, area.height) : 0);
}

int letterboxBars(int windowWidth, int windowHeight, PresentRect area, PresentRect bars[4]) {
    int count = 0;
    auto add = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0) bars[count++] = PresentRect{x, y, w, h};
    };
    // The upper and lower bars span the window, the side bars only the area's height, so none
    // overlap.
    add(0, 0, windowWidth, area.y);
    add(0, area.y + area.height, windowWidth, windowHeight - area.y - area.height);
    add(0, area.y, area.x, area.height);
    add(area.x + area.width, area.y, windowWidth - area.x - area.width, area.height);
    return count;
}

void scaledRows(int top, int bottom, int frameHeight, int areaHeight, int* windowTop, int* windowBottom) {
    // Rows 100 to 110 of 480 over 1080 become 225 and 248, then 223 and 250 with the margin.
    top = (int)((int64_t)top * areaHeight / frameHeight) - 2;
    bottom = (int)(((int64_t)bottom * areaHeight + frameHeight - 1) / frameHeight) + 2;
    *windowTop = top < 0 ? 0 : top;
    *windowBottom = bottom > areaHeight ? areaHeight : bottom;
}
