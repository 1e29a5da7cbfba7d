#include "platform/desktop/present_geometry.h"

#include <cstdint>

PresentRect letterboxRect(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return PresentRect{0, 0, 0, 0};
    // Compare the shapes exactly in integers: a wider window gets side bars,
    // a taller one bars above and below.
    int64_t frameShape = (int64_t)frameWidth * windowHeight;
    int64_t windowShape = (int64_t)windowWidth * frameHeight;
    if (frameShape == windowShape) return PresentRect{0, 0, windowWidth, windowHeight};
    if (frameShape > windowShape) {
        int height = (int)((int64_t)frameHeight * windowWidth / frameWidth);
        return PresentRect{0, (windowHeight - height) / 2, windowWidth, height};
    }
    int width = (int)((int64_t)frameWidth * windowHeight / frameHeight);
    return PresentRect{(windowWidth - width) / 2, 0, width, windowHeight};
}
