#include "platform/record/record_stop.h"

#include <csignal>
#include <initializer_list>

namespace record {
namespace {

volatile sig_atomic_t gSignal = 0;

void onStopSignal(int number) { gSignal = number; }

}  // namespace

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a wait for ffmpeg returns to look
    for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
}

int stopSignal() { return gSignal; }

}  // namespace record
