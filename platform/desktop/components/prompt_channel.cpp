/*
 * Carries one password and its verdict over a stream socket, where a message may arrive in any
 * number of pieces. The prompt's side waits for its answer, while the component calls
 * readPasswordPart whenever the socket has something and keeps the progress in a PasswordReader,
 * which must start zeroed.
 */
#include "platform/desktop/components/prompt_channel.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int sendAll(int fd, const void* bytes, size_t length) {
    const char* at = (const char*)bytes;
    while (length > 0) {
        ssize_t n = send(fd, at, length, MSG_NOSIGNAL);  // a closed peer is an error, not a signal
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        at += n;
        length -= (size_t)n;
    }
    return 1;
}

}  // namespace

int sendPassword(int fd, const char* password, uint32_t length) {
    // Built by shifts, so the byte order of the machine does not matter: 300 goes out as 44, 1, 0,
    // 0.
    const uint8_t header[4] = {(uint8_t)length, (uint8_t)(length >> 8), (uint8_t)(length >> 16),
                               (uint8_t)(length >> 24)};
    return sendAll(fd, header, 4) && sendAll(fd, password, length);
}

int readVerdict(int fd) {
    char verdict;
    ssize_t n;
    do n = read(fd, &verdict, 1);
    while (n < 0 && errno == EINTR);
    // A closed socket reads as 0 bytes and counts as no answer, not as a wrong password.
    if (n != 1) return -1;
    return verdict == '1' ? 1 : verdict == '0' ? 0 : -1;
}

int readPasswordPart(int fd, PasswordReader* reader) {
    for (;;) {
        uint32_t want;
        char* into;
        if (reader->have < 4) {
            want = 4 - reader->have;
            into = (char*)reader->header + reader->have;
        } else {
            if (reader->have == 4) {
                reader->length = (uint32_t)reader->header[0] | (uint32_t)reader->header[1] << 8 |
                                 (uint32_t)reader->header[2] << 16 | (uint32_t)reader->header[3] << 24;
                // Checked before any password byte is read, so the buffer always has room for the
                // terminator.
                if (reader->length > kPromptMaxPassword) return -1;
            }
            // With a length of 5 and have at 7, 3 bytes are in and 2 are wanted at password + 3. A
            // length of 0 completes at once.
            uint32_t got = reader->have - 4;
            if (got == reader->length) {
                reader->password[got] = '\0';
                return 1;
            }
            want = reader->length - got;
            into = reader->password + got;
        }
        ssize_t n = recv(fd, into, want, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
        if (n <= 0) return -1;  // the prompt closed its end, or the socket failed
        reader->have += (uint32_t)n;
    }
}

int sendVerdict(int fd, int verified) {
    const char verdict = verified ? '1' : '0';
    return sendAll(fd, &verdict, 1);
}
