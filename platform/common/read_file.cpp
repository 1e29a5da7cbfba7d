#include "platform/common/read_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int readWholeFile(const char* path, std::vector<uint8_t>* bytes) {
    FILE* file = fopen(path, "rbe");
    if (!file) return 0;
    uint8_t block[65536];
    size_t n;
    while ((n = fread(block, 1, sizeof block, file)) > 0) bytes->insert(bytes->end(), block, block + n);
    int ok = !ferror(file);
    fclose(file);
    return ok;
}

namespace {

// A file that says it holds nothing: empty, or one whose size is not known
// beforehand (those of /proc and /sys are made as they are read).
bool sizeIsZero(int fd) {
    char byte;
    ssize_t n;
    while ((n = read(fd, &byte, 1)) < 0 && errno == EINTR) {
    }
    return n == 0;
}

}  // namespace

int readRegularFile(const char* path, size_t limit, std::vector<uint8_t>* bytes) {
    bytes->clear();
    // Without O_NONBLOCK opening a FIFO waits for a writer; the type is
    // checked on the open descriptor, so nothing can be swapped in between.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return ReadRegularCannotOpen;
    struct stat st;
    int result = ReadRegularOk;
    if (fstat(fd, &st) != 0) result = ReadRegularFailed;
    else if (!S_ISREG(st.st_mode)) result = ReadRegularNotRegular;
    else if (st.st_size == 0) result = sizeIsZero(fd) ? ReadRegularEmpty : ReadRegularUnknownSize;
    else if ((uint64_t)st.st_size > limit) result = ReadRegularTooBig;
    if (result != ReadRegularOk) {
        close(fd);
        return result;
    }
    bytes->resize(limit + 1);  // one byte more tells a file that grew past the limit
    size_t have = 0;
    while (have < bytes->size()) {
        ssize_t n = read(fd, bytes->data() + have, bytes->size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = ReadRegularFailed;
            break;
        }
        if (n == 0) break;
        have += (size_t)n;
    }
    close(fd);
    if (result == ReadRegularOk && have > limit) result = ReadRegularTooBig;
    if (result == ReadRegularOk && have == 0) result = ReadRegularEmpty;
    bytes->resize(result == ReadRegularOk ? have : 0);
    return result;
}
