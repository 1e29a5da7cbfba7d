// Windows of ours that must take input while the full-screen saver runs (a
// message box, a password prompt): the saver's window is unmanaged and holds
// keyboard and pointer, so it lets go of them meanwhile; the other window is
// put above it and takes them itself.
#pragma once
#include <cstdint>

struct SaverGrab {
    uint32_t windowId;  // the SDL window that held the grab; 0 = none
};

SaverGrab releaseSaverGrab();
// Takes the grab and the focus back, if that window still exists.
void restoreSaverGrab(SaverGrab grab);
