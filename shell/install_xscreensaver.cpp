#include "shell/install_xscreensaver.h"

#include "platform/user_files.h"
#include "shell/install_texts.h"
#include "shell/xscreensaver_programs.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char kFile[] = ".xscreensaver";
// A file found changed between reading and replacing it is read again this
// many times in all before the attempt is given up.
constexpr int kAttempts = 3;

int report(int isError, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    platPrintLine(isError, line);
    return isError ? 1 : 0;
}

// The changes made, joined for the one line that tells them.
void describeChanges(const InstallTexts& t, const XscreensaverSelection& s, char* out, size_t capacity) {
    out[0] = '\0';
    auto append = [&](const char* format, auto... args) {
        size_t used = strlen(out);
        if (used > 0) snprintf(out + used, capacity - used, "%s", t.separator);
        used = strlen(out);
        snprintf(out + used, capacity - used, format, args...);
    };
    if (s.added) append(t.listed, s.index);
    if (s.modeSet) append(t.modeSet, s.oldMode[0] ? s.oldMode : t.unset);
    if (s.selectedSet) append(t.selectedSet, s.index, s.oldSelected[0] ? s.oldSelected : t.unset);
}

}  // namespace

int installXscreensaver() {
    const InstallTexts& t = kInstallTextsEnglish;
    const char* path = platUserFilePath(kFile);
    static char original[kXscreensaverFileMax];
    static char edited[kXscreensaverFileMax + 256];
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        uint32_t length = 0;
        UserFileStamp stamp{};
        UserFileRead read = platReadUserFile(kFile, original, sizeof original, &length, &stamp);
        if (read == UserFileRead_Failed) return report(1, t.cannotRead, path, platUserFileError());
        if (read == UserFileRead_Changing) return report(1, t.changing, path);
        bool hadFile = read == UserFileRead_Ok;
        if (!hadFile) length = 0;

        size_t editedLength = 0;
        XscreensaverSelection selection;
        switch (selectInXscreensaver(original, length, edited, sizeof edited, &editedLength, &selection)) {
        case XscreensaverAlreadySelected:
            return report(0, t.alreadySelected, path, selection.index);
        case XscreensaverNotResources:
            return report(1, t.notResources, path);
        case XscreensaverTooLarge:
            return report(1, t.tooLarge, path);
        case XscreensaverChanged:
            break;
        }
        switch (platReplaceUserFile(kFile, edited, (uint32_t)editedLength, hadFile ? original : nullptr, length,
                                    hadFile ? &stamp : nullptr)) {
        case UserFileWrite_Failed:
            return report(1, t.cannotWrite, path, platUserFileError());
        case UserFileWrite_Changed:
            continue;  // another program wrote it meanwhile: start again from what it wrote
        case UserFileWrite_Ok:
            break;
        }
        char changes[512];
        describeChanges(t, selection, changes, sizeof changes);
        char backup[600];
        snprintf(backup, sizeof backup, t.backup, path);
        return report(0, t.changed, path, changes, hadFile ? backup : t.newFile);
    }
    return report(1, t.changing, path);
}
