// Error log files below the current directory. The folder and the file are
// opened without following symbolic links, and only a regular file with no
// other name is written, so a link (symbolic or hard) or a pipe planted under
// a log name cannot redirect the write or cut another file.
#include "platform/log_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

intptr_t platLogCreate(const char* folder, const char* fileName) {
    int dir = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return 0;  // no folder: logging is off
    int fd = openat(dir, fileName, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    close(dir);
    if (fd < 0) return 0;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || ftruncate(fd, 0) != 0) {
        close(fd);
        return 0;
    }
    return (intptr_t)fd + 1;  // 0 stays "failed"
}

void platLogWrite(intptr_t file, const void* bytes, uint32_t length) {
    if (file > 0 && write((int)(file - 1), bytes, length) < 0) {
        // An unwritable log is not reported.
    }
}

void platLogClose(intptr_t file) {
    if (file > 0) close((int)(file - 1));
}
