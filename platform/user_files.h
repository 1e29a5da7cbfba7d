// Dot-files in the user's home folder, replaced whole, and lines for the
// person at the terminal.
#pragma once
#include <cstdint>

enum UserFileRead {
    UserFileRead_Ok,
    UserFileRead_Missing,
    UserFileRead_Failed,    // not readable, not a regular file, or larger than the buffer
    UserFileRead_Changing,  // another program kept writing it while it was read
};

// The file as it was read, to tell whether it changed since.
struct UserFileStamp {
    uint64_t device;
    uint64_t inode;
    uint64_t size;
    int64_t modifiedNs;
    int64_t changedNs;
};

enum UserFileWrite {
    UserFileWrite_Ok,
    UserFileWrite_Failed,   // nothing was changed
    UserFileWrite_Changed,  // the file changed since it was read: nothing was changed
};

// Reads ~/`name` whole into buffer, only once it has been left alone for a
// moment (longer when it is empty: an editor saving in place truncates
// first) and did not change while it was read; until then it is read again
// after a pause, and after a few seconds of that it counts as Changing.
UserFileRead platReadUserFile(const char* name, char* buffer, uint32_t capacity, uint32_t* length,
                              UserFileStamp* stamp);
// Replaces ~/`name` with the bytes in one step: a reader sees the old file or
// the new one. `read` is the stamp of the file the bytes were made from, or
// null when there was none; a file that is no longer the same (or now exists)
// is left alone. When `backup` is set the old bytes are kept as ~/`name`.bak
// first. A symbolic link is followed, so the file it names is replaced; a
// file in a folder where others may create names (a sticky one like /tmp)
// is refused. The file keeps its permissions.
UserFileWrite platReplaceUserFile(const char* name, const char* bytes, uint32_t length, const char* backup,
                                  uint32_t backupLength, const UserFileStamp* read);
// Why the last of these calls failed, for the message.
const char* platUserFileError();
// Where ~/`name` is, for messages.
const char* platUserFilePath(const char* name);
// A line to standard output, or to standard error when `isError` is set.
void platPrintLine(int isError, const char* text);
// One of the program's texts (Shift_JIS) as the terminal shows it, written to
// `out` in whole characters that fit in `size` bytes with the closing zero;
// returns the bytes written. Converted before arguments go into it: those
// (paths, the command line) are in the terminal's encoding already.
int platTerminalText(const char* text, char* out, uint32_t size);
