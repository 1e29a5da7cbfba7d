/*
 * Records a stop signal in a flag and a pipe byte, leaving the clean-up to ordinary code that
 * checks the flag or watches the pipe.
 */
#include "platform/desktop/stop_signals.h"

#include "platform/common/die_by_signal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t gArrived = 0;  // the signal's number
int gPipe[2] = {-1, -1};
void (*gEndNow)() = nullptr;

void onStopSignal(int number) {
    // write may change errno under the code the signal interrupted.
    int saved = errno;
    gArrived = number;
    // The pipe wakes a GTK loop that sleeps in poll; a full pipe already will.
    if (gPipe[1] >= 0) {
        char byte = 1;
        ssize_t ignored = write(gPipe[1], &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

}  // namespace

void installStopSignals(void (*endNow)()) {
    if (gPipe[0] >= 0) return;
    gEndNow = endNow;
    // Non-blocking, so the handler never waits on a full pipe and the draining loop ends at an
    // empty one. Without a pipe, the flag alone reports the signal.
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) gPipe[0] = gPipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

int stopSignalArrived() { return gArrived ? 1 : 0; }

int stopSignalPipe() { return gPipe[0]; }

void stopSignalPipeReadable() {
    char buffer[16];
    while (gPipe[0] >= 0 && read(gPipe[0], buffer, sizeof buffer) > 0) {
    }
    if (gEndNow) gEndNow();
}

void dieByStopSignal() {
    // The latest signal counts: SIGINT followed by SIGTERM passes on SIGTERM.
    if (gArrived) dieBySignal(gArrived);
}
