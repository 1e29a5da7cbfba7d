/*
 * Reads the user's xscreensaver settings, has an edited copy made that selects this program,
 * writes it back and prints one line with the outcome. The replace call gets the text and stamp
 * that were read, so a file another program wrote in between comes back as changed and the whole
 * round starts over, up to the attempt limit. The reporting function also supplies the exit code.
 */
#include "shell/install_xscreensaver.h"

#include "platform/user_files.h"
#include "shell/terminal_text.h"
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

// The text is converted for the terminal before the arguments (paths, parts
// of the file) go into it: they are in the terminal's encoding already.
int report(const TextTable& texts, TextKey key, int isError, ...) {
    TerminalText format;
    char line[2048];
    va_list args;
    // isError has to stay an int: va_start needs a last named parameter whose type default
    // promotion leaves alone, and bool would be promoted.
    va_start(args, isError);
    vsnprintf(line, sizeof line, terminalText(texts, key, format), args);
    va_end(args);
    platPrintLine(isError, line);
    return isError ? 1 : 0;
}

// The changes made, joined for the one line that tells them.
void describeChanges(const TextTable& texts, const XscreensaverSelection& s, char* out, size_t capacity) {
    out[0] = '\0';
    TerminalText separator, unsetText, format;
    auto append = [&](TextKey key, auto... args) {
        // The length is measured again after the separator because snprintf returns the length it
        // wanted, not what fitted. The measured length stays below capacity, so the remaining size
        // never wraps. With a program added at 5 and an old mode of random, the English text is
        // "listed snowlark --root as program 5, mode: one (was random)".
        size_t used = strlen(out);
        if (used > 0) snprintf(out + used, capacity - used, "%s", terminalText(texts, TextInstallSeparator, separator));
        used = strlen(out);
        snprintf(out + used, capacity - used, terminalText(texts, key, format), args...);
    };
    const char* unset = terminalText(texts, TextInstallUnset, unsetText);
    if (s.added) append(TextInstallListed, s.index);
    if (s.modeSet) append(TextInstallModeSet, s.oldMode[0] ? s.oldMode : unset);
    if (s.selectedSet) append(TextInstallSelectedSet, s.index, s.oldSelected[0] ? s.oldSelected : unset);
}

}  // namespace

int installXscreensaver(const TextTable& texts) {
    const char* path = platUserFilePath(kFile);
    static char original[kXscreensaverFileMax];
    static char edited[kXscreensaverFileMax + 256];
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        uint32_t length = 0;
        UserFileStamp stamp{};
        UserFileRead read = platReadUserFile(kFile, original, sizeof original, &length, &stamp);
        if (read == UserFileRead_Failed) return report(texts, TextInstallCannotRead, 1, path, platUserFileError());
        if (read == UserFileRead_Changing) return report(texts, TextInstallChanging, 1, path);
        // Any other result counts as no file: the edit starts from empty text, and the replace
        // below gets null for both the old text and the stamp.
        bool hadFile = read == UserFileRead_Ok;
        if (!hadFile) length = 0;

        size_t editedLength = 0;
        XscreensaverSelection selection;
        switch (selectInXscreensaver(original, length, edited, sizeof edited, &editedLength, &selection)) {
        case XscreensaverAlreadySelected:
            return report(texts, TextInstallAlreadySelected, 0, path, selection.index);
        case XscreensaverNotResources:
            return report(texts, TextInstallNotSettingsFile, 1, path);
        case XscreensaverTooLarge:
            return report(texts, TextInstallTooLarge, 1, path);
        case XscreensaverChanged:
            break;
        }
        switch (platReplaceUserFile(kFile, edited, (uint32_t)editedLength, hadFile ? original : nullptr, length,
                                    hadFile ? &stamp : nullptr)) {
        case UserFileWrite_Failed:
            return report(texts, TextInstallCannotWrite, 1, path, platUserFileError());
        // The continue here acts on the for loop, while the break for Ok only leaves the switch
        // and goes on to the report.
        case UserFileWrite_Changed:
            continue;  // another program wrote it meanwhile: start again from what it wrote
        case UserFileWrite_Ok:
            break;
        }
        char changes[1024];
        describeChanges(texts, selection, changes, sizeof changes);
        TerminalText format;
        char backup[1024];
        snprintf(backup, sizeof backup, terminalText(texts, TextInstallKeptBackup, format), path);
        // format can be reused because backup has already been expanded from it.
        if (!hadFile) terminalText(texts, TextInstallNewFile, format);
        return report(texts, TextInstallChanged, 0, path, changes, hadFile ? backup : format.text);
    }
    return report(texts, TextInstallChanging, 1, path);
}
