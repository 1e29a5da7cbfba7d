// The socket between the verifying component and its prompt program: the
// prompt sends one password (4 bytes of length, little-endian, then the
// bytes), the component answers with one verdict byte. The password never
// goes through the command line or the environment.
#pragma once
#include <cstdint>

// The prompt program finds its end of the socket here.
inline constexpr int kPromptChannelFd = 3;
// Longer messages are refused unread; the hashing takes at most 511 bytes.
inline constexpr uint32_t kPromptMaxPassword = 1024;

// Prompt side. 1 sent, 0 failed.
int sendPassword(int fd, const char* password, uint32_t length);
// Prompt side: 1 verified, 0 wrong, -1 no answer.
int readVerdict(int fd);

// Component side: the password as it arrives, possibly in pieces.
struct PasswordReader {
    uint8_t header[4];
    uint32_t have;    // bytes of header and password read so far
    uint32_t length;  // the password's length, once the header is in
    char password[kPromptMaxPassword + 1];  // terminated once complete
};
// Reads what the socket holds without waiting: 1 the password is complete,
// 0 more is to come, -1 the prompt ended or sent something else.
int readPasswordPart(int fd, PasswordReader* reader);
// Component side. 1 sent, 0 failed.
int sendVerdict(int fd, int verified);
