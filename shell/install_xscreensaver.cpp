#include "shell/install_xscreensaver.h"

#include "platform/user_files.h"
#include "shell/shell_state.h"
#include "shell/xscreensaver_programs.h"

#include <cstdio>

namespace {

constexpr const char kFile[] = ".xscreensaver";

// The texts take the file's path and, where they say why, the system's reason.
int report(int isError, TextKey key, const char* reason = "") {
    char line[1024];
    snprintf(line, sizeof line, textOf(*gShell.texts, key), platUserFilePath(kFile), reason);
    platPrintLine(isError, line);
    return isError ? 1 : 0;
}

}  // namespace

int installXscreensaver() {
    static char original[kXscreensaverFileMax];
    static char edited[kXscreensaverFileMax + 256];
    uint32_t length = 0;
    UserFileRead read = platReadUserFile(kFile, original, sizeof original, &length);
    if (read == UserFileRead_Failed)
        return report(1, TextInstallCannotRead, platUserFileError());
    if (read == UserFileRead_Missing) length = 0;

    size_t editedLength = 0;
    switch (addToXscreensaverPrograms(original, length, edited, sizeof edited, &editedLength)) {
    case XscreensaverAlreadyListed:
        return report(0, TextInstallAlreadyListed);
    case XscreensaverNotResources:
        return report(1, TextInstallNotSettingsFile);
    case XscreensaverTooLarge:
        return report(1, TextInstallTooLarge);
    case XscreensaverAdded:
        break;
    }
    int hadFile = read == UserFileRead_Ok;
    if (!platReplaceUserFile(kFile, edited, (uint32_t)editedLength, hadFile ? original : nullptr, length))
        return report(1, TextInstallCannotWrite, platUserFileError());
    return report(0, hadFile ? TextInstallAddedKept : TextInstallAdded);
}
