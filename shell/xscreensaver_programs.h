// Making the hack xscreensaver's selected one in an ~/.xscreensaver file:
// listed in the programs resource (one entry per "\n" escape:
// [-] [visual:] ["Name"] command args), "mode: one" and "selected:" its
// index in that list.
#pragma once
#include <cstddef>

enum XscreensaverEdit {
    XscreensaverChanged,         // out holds the new file
    XscreensaverAlreadySelected,  // listed, mode one and selected already: nothing to write
    XscreensaverNotResources,     // not a resource file: a NUL byte or a line without ':'
    XscreensaverTooLarge,         // out cannot hold the result
};

// What was there and what was done, for the line that tells the user.
struct XscreensaverSelection {
    int index;          // the hack's entry in the programs list, as xscreensaver counts them
    bool added;         // the entry was appended to the list
    bool modeSet;       // "mode" was changed to "one"
    bool selectedSet;   // "selected" was changed to index
    char oldMode[32];   // the values before, as written ("" when unset), cut to fit
    char oldSelected[32];
};

// The largest file taken; xscreensaver's own is some 20 KB.
inline constexpr size_t kXscreensaverFileMax = 1 << 20;

// The hack's entry is the first listed one that runs snowlark (an enabled
// one before a disabled one: xscreensaver runs the selected hack either
// way); when none does, "snowlark --root" is appended as the last entry of
// the programs resource, or a programs resource is appended when there is
// none (an empty text gives a minimal file). The index counts every entry
// xscreensaver reads, disabled ones included; the hacks it merges in from
// its system list go after the user's, so they do not move it. The mode
// and selected values are replaced where they are, or added before the
// first of them or the programs resource. Every other byte is kept in order.
XscreensaverEdit selectInXscreensaver(const char* text, size_t length, char* out, size_t capacity, size_t* outLength,
                                      XscreensaverSelection* selection);
