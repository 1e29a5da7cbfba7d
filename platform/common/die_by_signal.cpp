#include "platform/common/die_by_signal.h"

#include <csignal>
#include <pthread.h>
#include <unistd.h>

void dieBySignal(int number) {
    signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
    _exit(128 + number);  // not reached: the default action ends the process
}
