// Home-folder files held in the script, so that tests set them up and read
// back what was written.
#include "platform/scripted/scripted_platform.h"
#include "platform/common/whole_characters.h"
#include "platform/user_files.h"

#include <algorithm>
#include <cstring>

using scripted::record;
using scripted::script;

// The checks run in a fixed order: a name listed as unreadable fails even while userFilesChanging
// is set, and that flag hides whether the file exists. buffer, length and stamp are written only
// for UserFileRead_Ok.
UserFileRead platReadUserFile(const char* name, char* buffer, uint32_t capacity, uint32_t* length,
                              UserFileStamp* stamp) {
    const auto& unreadable = script.unreadableUserFiles;
    if (std::find(unreadable.begin(), unreadable.end(), name) != unreadable.end()) return UserFileRead_Failed;
    if (script.userFilesChanging) return UserFileRead_Changing;
    auto file = script.userFiles.find(name);
    if (file == script.userFiles.end()) return UserFileRead_Missing;
    // A file that fills the buffer exactly is still read; no closing zero is added, so *length
    // marks the end.
    if (file->second.size() > capacity) return UserFileRead_Failed;
    memcpy(buffer, file->second.data(), file->second.size());
    *length = (uint32_t)file->second.size();
    *stamp = UserFileStamp{0, 0, file->second.size(), 0, 0};
    return UserFileRead_Ok;
}

UserFileWrite platReplaceUserFile(const char* name, const char* bytes, uint32_t length, const char* backup,
                                  uint32_t backupLength, const UserFileStamp*) {
    if (script.failUserFileWrite) return UserFileWrite_Failed;
    // The stamp is not looked at; this count stands for a file that changed. With 2, the next two
    // calls return UserFileWrite_Changed and the third writes.
    if (script.changedUserFileWrites > 0) {
        --script.changedUserFileWrites;
        return UserFileWrite_Changed;
    }
    // Reached only after both refusals, so a refused call leaves no backup; the backup is the
    // bytes passed in, not the file held here.
    if (backup) script.userFiles[std::string(name) + ".bak"] = std::string(backup, backupLength);
    script.userFiles[name] = std::string(bytes, length);
    ++record.userFileReplacements;
    return UserFileWrite_Ok;
}

const char* platUserFileError() { return "scripted failure"; }
const char* platUserFilePath(const char* name) { return name; }

void platPrintLine(int isError, const char* text) {
    record.printedLines.push_back(std::string(isError ? "err: " : "out: ") + text);
}

// Tests compare the texts as the tables hold them.
int platTerminalText(const char* text, char* out, uint32_t size) { return copyWholeSjis(text, out, size); }
