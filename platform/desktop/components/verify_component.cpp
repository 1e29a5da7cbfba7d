// The verifying password component: runs the password prompt as a program of
// its own and checks the password it sends against the stored hash. Only a
// password sent whole and verified here opens the saver; a prompt that dies,
// hangs up or cannot start counts as a refusal, so a prompt that fails (out
// of memory, a toolkit abort) leaves the saver running.
#include "platform/desktop/components/password_store.h"
#include "platform/desktop/components/prompt_channel.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <glib-unix.h>
#include <glib.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char kPromptProgram[] = "snowlark-prompt";
// A prompt still running this long after its answer is ended: the wrong
// answer's notice takes 1.5 s.
constexpr gint64 kPromptEndWaitUs = 5 * G_USEC_PER_SEC;

// The prompt program beside this component, when no one but its owner (root
// or this user) may change it.
std::string promptProgram() {
    Dl_info info;
    if (!dladdr((void*)&promptProgram, &info) || !info.dli_fname || info.dli_fname[0] != '/') return std::string();
    std::string path(info.dli_fname);
    path = path.substr(0, path.rfind('/') + 1) + kPromptProgram;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & (S_IWGRP | S_IWOTH))) return std::string();
    return st.st_uid == 0 || st.st_uid == getuid() ? path : std::string();
}

// Starts the prompt with its end of the socket as descriptor 3 and nothing
// else of ours open. 0 when it cannot be started.
pid_t startPrompt(const std::string& program, int promptEnd) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return 0;
    int ok = posix_spawn_file_actions_adddup2(&actions, promptEnd, kPromptChannelFd) == 0 &&
             posix_spawn_file_actions_addclosefrom_np(&actions, kPromptChannelFd + 1) == 0;
    pid_t pid = 0;
    char* argv[] = {(char*)program.c_str(), nullptr};
    if (!ok || posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

struct Exchange {
    int socket;
    PasswordReader reader;
    int verified;  // 1 once a password sent whole was verified
    int over;      // the prompt hung up, or a verdict was given
};

// Serves the socket from the main loop, so the saver's own messages go on
// being dispatched while the prompt is up.
gboolean onSocket(gint fd, GIOCondition, gpointer data) {
    Exchange* exchange = (Exchange*)data;
    int state = readPasswordPart(fd, &exchange->reader);
    if (state == 0) return G_SOURCE_CONTINUE;
    if (state == 1) {
        const char* password = exchange->reader.password;
        exchange->verified = memchr(password, '\0', exchange->reader.length) == nullptr &&
                            verifyScreenSaverPassword(password);
        sendVerdict(fd, exchange->verified);  // the prompt shows a wrong answer before it ends
    }
    exchange->over = 1;
    return G_SOURCE_REMOVE;
}

// Waits for the prompt to end, ending it if it lingers.
void reapPrompt(pid_t pid) {
    gint64 deadline = g_get_monotonic_time() + kPromptEndWaitUs;
    for (;;) {
        pid_t done = waitpid(pid, nullptr, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) return;
        if (g_get_monotonic_time() >= deadline) break;
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(10000);
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int VerifyScreenSavePwd(uint64_t saverWindow) {
    (void)saverWindow;  // the prompt is an unmanaged window: it needs no parent to stay above the saver
    std::string program = promptProgram();
    int ends[2];
    if (program.empty() || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
    pid_t pid = startPrompt(program, ends[1]);
    close(ends[1]);  // the prompt's end: its hanging up must reach us as the end of the stream
    if (pid <= 0) {
        close(ends[0]);
        return 0;
    }
    Exchange exchange = {};
    exchange.socket = ends[0];
    g_unix_fd_add(ends[0], (GIOCondition)(G_IO_IN | G_IO_HUP | G_IO_ERR), onSocket, &exchange);
    while (!exchange.over) g_main_context_iteration(nullptr, TRUE);
    explicit_bzero(exchange.reader.password, sizeof exchange.reader.password);
    // After a wrong answer the prompt stays a moment to say so; the saver
    // takes its input back once the prompt has ended and let go of it.
    close(ends[0]);
    reapPrompt(pid);
    return exchange.verified;
}
