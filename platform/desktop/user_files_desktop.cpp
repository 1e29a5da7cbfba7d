// Dot-files in the home folder, replaced by write, sync and rename in the
// file's own folder, so that a crash leaves the old file or the new one.
#include "platform/user_files.h"

#include "platform/common/sjis.h"
#include "platform/common/whole_characters.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

// Writes a temporary file beside `path` holding the bytes; empty on failure.
std::string writeBeside(const std::string& path, const char* bytes, uint32_t length, mode_t mode) {
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        fail("cannot create a file beside it");
        return "";
    }
    int ok = fchmod(fd, mode) == 0 && writeAll(fd, bytes, length) && fsync(fd) == 0;
    if (!ok) fail("cannot write");
    if (close(fd) != 0 && ok) {
        fail("cannot write");
        ok = 0;
    }
    if (!ok) {
        unlink(temporary.c_str());
        return "";
    }
    return temporary;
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

int64_t nanoseconds(const struct timespec& t) { return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec; }

UserFileStamp stampOf(const struct stat& st) {
    return UserFileStamp{(uint64_t)st.st_dev, (uint64_t)st.st_ino, (uint64_t)st.st_size, nanoseconds(st.st_mtim),
                         nanoseconds(st.st_ctim)};
}

bool same(const UserFileStamp& a, const UserFileStamp& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs &&
           a.changedNs == b.changedNs;
}

int64_t clockNs(clockid_t clock) {
    struct timespec now;
    clock_gettime(clock, &now);
    return nanoseconds(now);
}

// A file is taken only once it has been left alone for a moment: one that
// another program keeps writing is never quiet that long. An editor that
// saves in place truncates the file and writes it a moment later, so an
// empty file must have been left alone longer.
constexpr int64_t kQuietNs = 500000000;
constexpr int64_t kEmptyQuietNs = 2000000000;
// How long a file that keeps changing is waited for, and how often it is
// looked at meanwhile.
constexpr int64_t kReadPatienceNs = 4000000000;
constexpr long kReadPauseNs = 100000000;

enum class OneRead { Done, Again, Failed, Missing };

OneRead readOnce(const std::string& path, char* buffer, uint32_t capacity, uint32_t* length, UserFileStamp* stamp) {
    int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);  // a FIFO must not hang us
    if (fd < 0) {
        if (errno != ENOENT) {
            fail("cannot open");
            return OneRead::Failed;
        }
        struct stat link;
        if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            gError = "a symbolic link to a file that does not exist";
            return OneRead::Failed;
        }
        return OneRead::Missing;
    }
    struct stat before, after, named;
    if (fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
        gError = "not a regular file";
        close(fd);
        return OneRead::Failed;
    }
    uint32_t total = 0;
    for (;;) {
        if (total == capacity) {
            gError = "larger than " + std::to_string(capacity) + " bytes";
            close(fd);
            return OneRead::Failed;
        }
        ssize_t n = read(fd, buffer + total, capacity - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fail("cannot read");
            close(fd);
            return OneRead::Failed;
        }
        if (n == 0) break;
        total += (uint32_t)n;
    }
    int stated = fstat(fd, &after) == 0 && stat(path.c_str(), &named) == 0;
    close(fd);
    // Changed while read, or replaced by another file meanwhile: again.
    if (!stated || !same(stampOf(before), stampOf(after)) || !same(stampOf(after), stampOf(named)) ||
        (uint64_t)total != (uint64_t)after.st_size)
        return OneRead::Again;
    // A time ahead of the clock tells nothing: then the comparison above alone counts.
    int64_t quietFor = clockNs(CLOCK_REALTIME) - std::max(nanoseconds(after.st_mtim), nanoseconds(after.st_ctim));
    if (quietFor >= 0 && quietFor < (total == 0 ? kEmptyQuietNs : kQuietNs)) return OneRead::Again;
    *length = total;
    *stamp = stampOf(after);
    return OneRead::Done;
}

// The folder of `path` lets others create and remove names in it.
bool inSharedFolder(const std::string& path) {
    std::string folder = path.substr(0, path.rfind('/') + 1);
    struct stat st;
    if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return false;
    return (st.st_mode & S_ISVTX) && (st.st_mode & (S_IWGRP | S_IWOTH));
}

// Puts `temporary` in place of `path`, which must not exist yet.
bool placeNew(const std::string& temporary, const std::string& path) {
    if (link(temporary.c_str(), path.c_str()) == 0) {
        unlink(temporary.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    // A file system without hard links: the name is checked, then taken.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

UserFileRead platReadUserFile(const char* name, char* buffer, uint32_t capacity, uint32_t* length,
                              UserFileStamp* stamp) {
    std::string path = target(name);
    int64_t start = clockNs(CLOCK_MONOTONIC);
    for (;;) {
        switch (readOnce(path, buffer, capacity, length, stamp)) {
        case OneRead::Done:
            return UserFileRead_Ok;
        case OneRead::Missing:
            return UserFileRead_Missing;
        case OneRead::Failed:
            return UserFileRead_Failed;
        case OneRead::Again:
            break;
        }
        if (clockNs(CLOCK_MONOTONIC) - start > kReadPatienceNs) {
            gError = "another program keeps writing it";
            return UserFileRead_Changing;
        }
        struct timespec pause{0, kReadPauseNs};
        nanosleep(&pause, nullptr);
    }
}

UserFileWrite platReplaceUserFile(const char* name, const char* bytes, uint32_t length, const char* backup,
                                  uint32_t backupLength, const UserFileStamp* readStamp) {
    std::string path = target(name);
    if (inSharedFolder(path)) {
        gError = "it is in a folder where others can create files";
        return UserFileWrite_Failed;
    }
    mode_t mode = 0644 & ~[] {
        mode_t mask = umask(0);
        umask(mask);
        return mask;
    }();
    struct stat st;
    if (stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    // Both files are written first, so that a failure changes nothing.
    std::string backupPath = path + ".bak";
    std::string backupTemporary = backup ? writeBeside(backupPath, backup, backupLength, mode) : "";
    if (backup && backupTemporary.empty()) return UserFileWrite_Failed;
    std::string temporary = writeBeside(path, bytes, length, mode);
    auto discard = [&] {
        if (!backupTemporary.empty()) unlink(backupTemporary.c_str());
        if (!temporary.empty()) unlink(temporary.c_str());
    };
    if (temporary.empty()) {
        discard();
        return UserFileWrite_Failed;
    }
    // The file must still be the one the bytes were made from.
    struct stat now;
    bool exists = stat(path.c_str(), &now) == 0;
    if (readStamp ? !exists || !same(*readStamp, stampOf(now)) : exists) {
        discard();
        gError = "another program changed it meanwhile";
        return UserFileWrite_Changed;
    }
    struct stat oldBackup;
    bool hadBackup = lstat(backupPath.c_str(), &oldBackup) == 0;
    if (!backupTemporary.empty() && rename(backupTemporary.c_str(), backupPath.c_str()) != 0) {
        fail("cannot keep the backup");
        discard();
        return UserFileWrite_Failed;
    }
    backupTemporary.clear();
    bool placed = readStamp ? rename(temporary.c_str(), path.c_str()) == 0 : placeNew(temporary, path);
    if (!placed) {
        UserFileWrite result = readStamp || errno != EEXIST ? UserFileWrite_Failed : UserFileWrite_Changed;
        if (result == UserFileWrite_Failed) fail("cannot rename");
        else gError = "another program created it meanwhile";
        discard();
        if (backup && !hadBackup) unlink(backupPath.c_str());
        return result;
    }
    syncFolder(path);
    return UserFileWrite_Ok;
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

// Terminals here speak UTF-8.
int platTerminalText(const char* text, char* out, uint32_t size) {
    return copyWholeUtf8(sjisToUtf8(text).c_str(), out, size);
}
