// Reading an ~/.xscreensaver file as xscreensaver itself reads it: logical
// lines (a backslash at the end of a line continues it), comments starting
// with '#', '!' or ';', "key: value" with the key matched without regard to
// case and the last of a key winning, and the value's escapes decoded.
#pragma once
#include <cstddef>

enum XscreensaverKey {
    XscreensaverKey_Programs,
    XscreensaverKey_Mode,
    XscreensaverKey_Selected,
    XscreensaverKeyCount,
};

// Where one resource is in the text.
struct XscreensaverResource {
    bool found;
    size_t lineStart;      // the first byte of its logical line
    size_t valueStart;     // just after the ':'
    size_t lastLineStart;  // the last physical line of the value
    size_t end;            // the end of the value, before its newline
};

struct XscreensaverResources {
    XscreensaverResource at[XscreensaverKeyCount];
};

// Finds the last of each key. False when the text is no resource file: a
// NUL byte, or a line that is neither blank, a comment nor "key: value".
bool findXscreensaverResources(const char* text, size_t length, XscreensaverResources* found);

// Whether the physical line [start, end) is continued by the next one: it
// ends in an odd number of backslashes.
bool continuesLine(const char* text, size_t start, size_t end);

// The value as xscreensaver reads it: continuations joined, "\n", "\t",
// "\r" and "\<any other>" decoded. Returns its length; capacity when it
// does not fit.
size_t decodeXscreensaverValue(const char* text, const XscreensaverResource& resource, char* value,
                               size_t capacity);
// Strips blanks and newlines at both ends of a decoded value, as
// xscreensaver does before it uses it; returns the new length.
size_t stripXscreensaverValue(char* value, size_t length);

// The bytes [first, last) of the value as written, without the blanks
// around it: what is replaced when the value is set.
void writtenValueBounds(const char* text, const XscreensaverResource& resource, size_t* first, size_t* last);
