/*
 * Adds snowlark to the programs listed in the user's .xscreensaver file. The file is read whole,
 * edited in memory and handed over for replacement in one call, so a refusal before that leaves it
 * untouched. Each outcome prints one line and returns 0 when snowlark is listed, 1 on failure.
 */
#include "shell/install_xscreensaver.h"

#include "platform/user_files.h"
#include "shell/xscreensaver_programs.h"

#include <cstdio>

namespace {

constexpr const char kFile[] = ".xscreensaver";

// The format must hold two %s, the file's path first and then detail; messages with no error text
// pass the end of their sentence as detail. Output is cut at 1023 bytes.
int report(int isError, const char* format, const char* detail) {
    char line[1024];
    snprintf(line, sizeof line, format, platUserFilePath(kFile), detail);
    platPrintLine(isError, line);
    return isError ? 1 : 0;
}

}  // namespace

int installXscreensaver() {
    static char original[kXscreensaverFileMax];
    // The 256 extra bytes leave room for the added text when the file nearly fills the first
    // buffer.
    static char edited[kXscreensaverFileMax + 256];
    uint32_t length = 0;
    UserFileRead read = platReadUserFile(kFile, original, sizeof original, &length);
    if (read == UserFileRead_Failed)
        return report(1, "snowlark: cannot read %s: %s; nothing was changed", platUserFileError());
    // A missing file is edited as an empty one.
    if (read == UserFileRead_Missing) length = 0;

    size_t editedLength = 0;
    switch (addToXscreensaverPrograms(original, length, edited, sizeof edited, &editedLength)) {
    case XscreensaverAlreadyListed:
        return report(0, "snowlark: %s already lists snowlark%s", "; nothing was changed");
    case XscreensaverNotResources:
        return report(1, "snowlark: %s is not an xscreensaver settings file%s",
                      " (a line without ':' or a NUL byte); nothing was changed");
    case XscreensaverTooLarge:
        return report(1, "snowlark: %s is too large%s", "; nothing was changed");
    case XscreensaverAdded:
        break;
    }
    int hadFile = read == UserFileRead_Ok;
    if (!platReplaceUserFile(kFile, edited, (uint32_t)editedLength, hadFile ? original : nullptr, length))
        return report(1, "snowlark: cannot write %s: %s; nothing was changed", platUserFileError());
    return report(0, "snowlark: added snowlark --root to the programs in %s%s",
                  hadFile ? " (the old file is kept with .bak appended)" : "");
}
