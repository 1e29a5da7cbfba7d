// The clock and the periodic timer on stepped time. A timer created at t with
// period p calls back at t + p, t + 2p, ...; one created inside a callback at
// t first calls back at t plus its own period. Callbacks due at the same
// moment run in the order their timers were created.
#include "platform/common/headless/stepped_time.h"

#include "platform/clock.h"
#include "platform/common/virtual_timers.h"
#include "platform/periodic_timer.h"

namespace {

int64_t gStartSeconds = 0;
int64_t gNowMs = 0;
vtimer::Stepped gTimers = {};

}  // namespace

namespace stepped {

void setStartSeconds(int64_t seconds) { gStartSeconds = seconds; }
void setNowMs(int64_t ms) { gNowMs = ms; }
int64_t nowMs() { return gNowMs; }

int nextTimerDue(int64_t* dueMs) {
    vtimer::Timer* timer = vtimer::nextDue(&gTimers.table);
    if (!timer) return 0;
    *dueMs = timer->dueMs;
    return 1;
}

int runNextTimer() { return vtimer::runNextStepped(&gTimers, setNowMs); }

CallbackContext currentCallback() { return CallbackContext{gTimers.inCallback, gTimers.runningUser}; }

}  // namespace stepped

int64_t platTimeSeconds() { return gStartSeconds + gNowMs / 1000; }
uint64_t platMonotonicMs() { return (uint64_t)gNowMs; }

uint32_t platTimeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t user,
                          uint32_t flags) {
    (void)resolutionMs;
    return vtimer::setSteppedEvent(&gTimers, gNowMs, delayMs, callback, user, flags);
}

// Stepped time costs nothing to step through: every callback still runs on
// its own deadline.
void platTimeIdleCallbacks(uint32_t, uint32_t) {}

uint32_t platTimeKillEvent(uint32_t timerId) { return vtimer::killSteppedEvent(&gTimers, timerId); }
