// Times how long a program takes to put its window on the screen: from its
// exec to the first window mapped on the root, for the measuring script.
//   map_watch TIMES_FILE COMMAND [ARG...]
// It asks the X server for the root's children being mapped, then forks: the
// parent becomes COMMAND (so the process id the caller holds is the
// program's) and writes "exec SECONDS" just before; a grandchild, no child of
// the program's, keeps watching and adds "mapped SECONDS", both wall-clock
// times. The watch gives up after 20 s or once the program is gone.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

void writeTime(int fd, const char* what) {
    struct timeval now;
    gettimeofday(&now, nullptr);
    char line[64];
    int n = snprintf(line, sizeof line, "%s %ld.%06ld\n", what, (long)now.tv_sec, (long)now.tv_usec);
    if (write(fd, line, (size_t)n) != n) _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: map_watch TIMES_FILE COMMAND [ARG...]\n");
        return 2;
    }
    int fd = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    Display* display = XOpenDisplay(nullptr);
    if (fd < 0 || !display) {
        fprintf(stderr, "map_watch: no %s\n", fd < 0 ? "times file" : "display");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    int connection = ConnectionNumber(display);
    pid_t program = getpid();
    pid_t child = fork();
    if (child < 0) return 2;
    if (child > 0) {
        waitpid(child, nullptr, 0);  // it has left the watch to its own child
        fcntl(connection, F_SETFD, FD_CLOEXEC);  // the program opens its own
        writeTime(fd, "exec");
        execvp(argv[2], argv + 2);
        fprintf(stderr, "map_watch: cannot run %s\n", argv[2]);
        return 127;
    }
    if (fork() != 0) _exit(0);
    // The watch wants its turn as soon as the server reports the map: on a
    // loaded machine, at the ordinary priority, it would wait behind the
    // busy processes and the program, and time its own wait. Where raising
    // it is not allowed it watches as before.
    setpriority(PRIO_PROCESS, 0, -10);
    // Events that came before the program went are still read: on a busy
    // machine the watch may get its turn only after the program has ended.
    for (int waited = 0; waited < 200;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                writeTime(fd, "mapped");
                return 0;
            }
        }
        if (kill(program, 0) != 0) break;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        struct timeval step = {0, 100000};
        if (select(connection + 1, &readable, nullptr, nullptr, &step) == 0) waited += 1;
    }
    return 1;
}
