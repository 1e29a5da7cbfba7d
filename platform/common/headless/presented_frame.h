// The window of a platform whose loop takes each finished frame itself (the
// recorder, the page): a presented frame is the back buffer's memory as it
// stands, kept until the next frame is composed, so nothing is copied.
#pragma once
#include <cstdint>

namespace presented {

// The last frame presented: bottom-up rows of 5-5-5 pixels. 0 when nothing
// was presented yet, or its back buffer was released.
int frame(const uint16_t** bits, int* width, int* height);

}  // namespace presented
