// Adding the hack to the programs list of an ~/.xscreensaver file. The file
// is an X resource file: "name: value" lines, '!' or '#' comments, a
// backslash at the end of a line continuing it; the programs value holds one
// entry per "\n" escape: [-] [visual:] ["Name"] command args.
#pragma once
#include <cstddef>

enum XscreensaverEdit {
    XscreensaverAdded,          // out holds the new file
    XscreensaverAlreadyListed,  // an entry runs snowlark already; nothing to write
    XscreensaverNotResources,   // not a resource file: a NUL byte or a line without ':'
    XscreensaverTooLarge,       // out cannot hold the result
};

// The largest file taken; xscreensaver's own is some 20 KB.
inline constexpr size_t kXscreensaverFileMax = 1 << 20;

// Appends the entry as the last one of the (last) programs resource, or
// appends a programs resource when there is none; an empty text gives a
// minimal file. Every byte of `text` is kept, in order: only new bytes are
// inserted (only a continuation dangling at the very end is taken into the
// new one), so the other hacks and their indices (the "selected:" one) stay.
XscreensaverEdit addToXscreensaverPrograms(const char* text, size_t length, char* out, size_t capacity,
                                           size_t* outLength);
