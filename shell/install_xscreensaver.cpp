#include "shell/install_xscreensaver.h"

#include "platform/user_files.h"
#include "shell/xscreensaver_programs.h"
#include "texts/texts.h"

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
void describeChanges(const TextTable& texts, const XscreensaverSelection& s, char* out, size_t capacity) {
    out[0] = '\0';
    auto append = [&](TextKey key, auto... args) {
        size_t used = strlen(out);
        if (used > 0) snprintf(out + used, capacity - used, "%s", textOf(texts, TextInstallSeparator));
        used = strlen(out);
        snprintf(out + used, capacity - used, textOf(texts, key), args...);
    };
    const char* unset = textOf(texts, TextInstallUnset);
    if (s.added) append(TextInstallListed, s.index);
    if (s.modeSet) append(TextInstallModeSet, s.oldMode[0] ? s.oldMode : unset);
    if (s.selectedSet) append(TextInstallSelectedSet, s.index, s.oldSelected[0] ? s.oldSelected : unset);
}

}  // namespace

int installXscreensaver(const TextTable& texts) {
    auto t = [&](TextKey key) { return textOf(texts, key); };
    const char* path = platUserFilePath(kFile);
    static char original[kXscreensaverFileMax];
    static char edited[kXscreensaverFileMax + 256];
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        uint32_t length = 0;
        UserFileStamp stamp{};
        UserFileRead read = platReadUserFile(kFile, original, sizeof original, &length, &stamp);
        if (read == UserFileRead_Failed) return report(1, t(TextInstallCannotRead), path, platUserFileError());
        if (read == UserFileRead_Changing) return report(1, t(TextInstallChanging), path);
        bool hadFile = read == UserFileRead_Ok;
        if (!hadFile) length = 0;

        size_t editedLength = 0;
        XscreensaverSelection selection;
        switch (selectInXscreensaver(original, length, edited, sizeof edited, &editedLength, &selection)) {
        case XscreensaverAlreadySelected:
            return report(0, t(TextInstallAlreadySelected), path, selection.index);
        case XscreensaverNotResources:
            return report(1, t(TextInstallNotSettingsFile), path);
        case XscreensaverTooLarge:
            return report(1, t(TextInstallTooLarge), path);
        case XscreensaverChanged:
            break;
        }
        switch (platReplaceUserFile(kFile, edited, (uint32_t)editedLength, hadFile ? original : nullptr, length,
                                    hadFile ? &stamp : nullptr)) {
        case UserFileWrite_Failed:
            return report(1, t(TextInstallCannotWrite), path, platUserFileError());
        case UserFileWrite_Changed:
            continue;  // another program wrote it meanwhile: start again from what it wrote
        case UserFileWrite_Ok:
            break;
        }
        char changes[512];
        describeChanges(texts, selection, changes, sizeof changes);
        char backup[600];
        snprintf(backup, sizeof backup, t(TextInstallKeptBackup), path);
        return report(0, t(TextInstallChanged), path, changes, hadFile ? backup : t(TextInstallNewFile));
    }
    return report(1, t(TextInstallChanging), path);
}
