/*
 * Compares the two aspects by cross-multiplying, fills the tighter axis and derives the other from
 * it; the frame sizes must be above zero, since they are divisors.
 */
#include "platform/win32/frame_placement.h"

#include <cstdint>

FramePlacement placeFrame(int monitorX, int monitorY, int monitorWidth, int monitorHeight, int frameWidth,
                          int frameHeight) {
    if (monitorWidth < 1) monitorWidth = 1;
    if (monitorHeight < 1) monitorHeight = 1;
    int width = monitorWidth;
    int height = monitorHeight;
    // Compare the aspects in 64 bits: large virtual screens overflow 32.
    if ((int64_t)monitorWidth * frameHeight > (int64_t)monitorHeight * frameWidth)
        width = (int)((int64_t)monitorHeight * frameWidth / frameHeight);
    else
        height = (int)((int64_t)monitorWidth * frameHeight / frameWidth);
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // Half the spare space goes on each side: 640 x 480 on 1920 x 1080 becomes 1440 x 1080, 240 in
    // from the left.
    return FramePlacement{monitorX + (monitorWidth - width) / 2, monitorY + (monitorHeight - height) / 2, width, height};
}
