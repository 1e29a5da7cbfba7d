/*
 * Fits a frame into a monitor area at its own aspect ratio, centred with bars on two sides, and
 * converts points between the two. Both conversions need the placement and the frame size used to
 * compute it; frame sizes must be above 0.
 */
#include "platform/win32/frame_placement.h"

#include <cstdint>

namespace {

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

FramePlacement placeFrame(int monitorX, int monitorY, int monitorWidth, int monitorHeight, int frameWidth,
                          int frameHeight) {
    if (monitorWidth < 1) monitorWidth = 1;
    if (monitorHeight < 1) monitorHeight = 1;
    // For a 640x480 frame on 1920x1080 the height stays 1080, the width becomes 1080 * 640 / 480 =
    // 1440, and x is offset by 240.
    int width = monitorWidth;
    int height = monitorHeight;
    // Compare the aspects in 64 bits: large virtual screens overflow 32.
    if ((int64_t)monitorWidth * frameHeight > (int64_t)monitorHeight * frameWidth)
        width = (int)((int64_t)monitorHeight * frameWidth / frameHeight);
    else
        height = (int)((int64_t)monitorWidth * frameHeight / frameWidth);
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    return FramePlacement{monitorX + (monitorWidth - width) / 2, monitorY + (monitorHeight - height) / 2, width, height};
}

// Points in the bars are clamped to the nearest frame edge.
void clientToFrame(const FramePlacement& p, int frameWidth, int frameHeight, int clientX, int clientY, int* frameX,
                   int* frameY) {
    *frameX = clamp((int)((int64_t)(clientX - p.x) * frameWidth / p.width), 0, frameWidth - 1);
    *frameY = clamp((int)((int64_t)(clientY - p.y) * frameHeight / p.height), 0, frameHeight - 1);
}

// Rounds up: at width 1440 for 640, frame x 1 gives offset 3, since offset 2 still maps to 0.
void frameToClient(const FramePlacement& p, int frameWidth, int frameHeight, int frameX, int frameY, int* clientX,
                   int* clientY) {
    // The first client pixel that maps back to this frame pixel.
    *clientX = p.x + (int)(((int64_t)frameX * p.width + frameWidth - 1) / frameWidth);
    *clientY = p.y + (int)(((int64_t)frameY * p.height + frameHeight - 1) / frameHeight);
}
