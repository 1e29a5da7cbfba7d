// Error log files below the current directory. A folder or file that is a
// link (a reparse point) is not written through, so a link planted under a log
// name cannot redirect the write.
#include "platform/log_files.h"

#include "platform/win32/win32_api.h"

#include <cstdio>

namespace {

int isPlainFolder(const char* folder) {
    DWORD attributes = GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

intptr_t platLogCreate(const char* folder, const char* fileName) {
    if (!isPlainFolder(folder)) return 0;  // no folder: logging is off
    char path[MAX_PATH];
    int length = snprintf(path, sizeof path, "%s\\%s", folder, fileName);
    if (length < 0 || length >= (int)sizeof path) return 0;
    // Opened without following a link at the file's name; a link found there
    // is refused rather than replaced.
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || GetFileType(file) != FILE_TYPE_DISK ||
        !SetEndOfFile(file)) {
        CloseHandle(file);
        return 0;
    }
    return (intptr_t)file;
}

void platLogWrite(intptr_t file, const void* bytes, uint32_t length) {
    DWORD written = 0;
    if (file) WriteFile((HANDLE)file, bytes, length, &written, nullptr);  // an unwritable log is not reported
}

void platLogClose(intptr_t file) {
    if (file) CloseHandle((HANDLE)file);
}
