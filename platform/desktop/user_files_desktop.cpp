// Dot-files in the home folder, replaced by write, sync and rename in the
// file's own folder, so that a crash leaves the old file or the new one.
#include "platform/user_files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string gPath;
std::string gError;

// An empty HOME counts as unset; the password database then supplies the folder.
const char* homeFolder() {
    const char* home = getenv("HOME");
    if (home && home[0]) return home;
    struct passwd* user = getpwuid(getuid());
    return user ? user->pw_dir : "";
}

// Reads errno, so it must run straight after the failing call, before a close or unlink can
// overwrite it.
void fail(const char* what) { gError = std::string(what) + ": " + strerror(errno); }

// The file itself, behind any symbolic links; the path as given when it does
// not exist yet.
std::string target(const char* name) {
    std::string path = std::string(homeFolder()) + "/" + name;
    char resolved[PATH_MAX];
    // The link has to be resolved first, because rename would replace the link itself with a plain
    // file.
    if (realpath(path.c_str(), resolved)) return resolved;
    return path;
}

// write may take only part of the bytes or be interrupted by a signal, so it repeats until nothing
// is left.
int writeAll(int fd, const char* bytes, uint32_t length) {
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        bytes += n;
        length -= (uint32_t)n;
    }
    return 1;
}

// Writes `path` whole through a temporary file beside it.
int replaceWith(const std::string& path, const char* bytes, uint32_t length, mode_t mode) {
    // The temporary shares the target's folder because rename cannot cross file systems. mkstemp
    // fills in the X's in place, so the string then holds the real name.
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        fail("cannot create a file beside it");
        return 0;
    }
    // mkstemp creates the file for its owner only; fchmod sets the wanted mode regardless of the
    // umask. The sync comes before the rename, so the final name never points at data not yet on
    // disk.
    int ok = fchmod(fd, mode) == 0 && writeAll(fd, bytes, length) && fsync(fd) == 0;
    if (!ok) fail("cannot write");
    // Closes in every case, but reports a close error only when no earlier one is recorded.
    if (close(fd) != 0 && ok) {
        fail("cannot write");
        ok = 0;
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        fail("cannot rename");
        ok = 0;
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

// A rename changes the folder, so the folder needs its own sync to survive a crash. Failure is
// ignored: the new file is already in place.
void syncFolder(const std::string& path) {
    std::string folder = path.substr(0, path.rfind('/') + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

UserFileRead platReadUserFile(const char* name, char* buffer, uint32_t capacity, uint32_t* length) {
    std::string path = target(name);
    int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);  // a FIFO must not hang us
    if (fd < 0) {
        if (errno == ENOENT) return UserFileRead_Missing;
        fail("cannot open");
        return UserFileRead_Failed;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        gError = "not a regular file";
        close(fd);
        return UserFileRead_Failed;
    }
    uint32_t total = 0;
    for (;;) {
        // With no room left, read would be asked for zero bytes, and its 0 would pass for the end
        // of the file.
        if (total == capacity) {
            gError = "larger than " + std::to_string(capacity) + " bytes";
            close(fd);
            return UserFileRead_Failed;
        }
        ssize_t n = read(fd, buffer + total, capacity - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fail("cannot read");
            close(fd);
            return UserFileRead_Failed;
        }
        if (n == 0) break;
        total += (uint32_t)n;
    }
    close(fd);
    *length = total;
    return UserFileRead_Ok;
}

int platReplaceUserFile(const char* name, const char* bytes, uint32_t length, const char* backup,
                        uint32_t backupLength) {
    std::string path = target(name);
    // The umask can only be read by setting it, hence the second call to restore it. A mask of 077
    // turns 0644 into 0600.
    mode_t mode = 0644 & ~[] {
        mode_t mask = umask(0);
        umask(mask);
        return mask;
    }();
    struct stat st;
    if (stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    // The backup goes first, so its failure leaves the main file untouched.
    if (backup && !replaceWith(path + ".bak", backup, backupLength, mode)) return 0;
    if (!replaceWith(path, bytes, length, mode)) return 0;
    syncFolder(path);
    return 1;
}

const char* platUserFileError() { return gError.c_str(); }

// The pointer holds until the next call, which rewrites the shared string. Links are not resolved
// here.
const char* platUserFilePath(const char* name) {
    gPath = std::string(homeFolder()) + "/" + name;
    return gPath.c_str();
}

void platPrintLine(int isError, const char* text) {
    FILE* stream = isError ? stderr : stdout;
    fputs(text, stream);
    fputc('\n', stream);
    fflush(stream);
}
