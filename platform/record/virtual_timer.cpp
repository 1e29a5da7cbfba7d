// The periodic timer on virtual time, stepped by the recorder's loop. A timer
// created at t with period p calls back at t + p, t + 2p, ...; one created
// inside a callback at t first calls back at t plus its own period. Callbacks
// due at the same moment run in the order their timers were created.
#include "platform/common/virtual_timers.h"
#include "platform/periodic_timer.h"
#include "platform/record/record_platform.h"

namespace {

vtimer::Stepped gTimers = {};

}  // namespace

namespace record {

CallbackContext currentCallback() { return CallbackContext{gTimers.inCallback, gTimers.runningUser}; }

int nextTimerDue(int64_t* dueMs) {
    vtimer::Timer* timer = vtimer::nextDue(&gTimers.table);
    if (!timer) return 0;
    *dueMs = timer->dueMs;
    return 1;
}

int runNextTimer() { return vtimer::runNextStepped(&gTimers, setNowMs); }

}  // namespace record

uint32_t platTimeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t user,
                          uint32_t flags) {
    (void)resolutionMs;
    return vtimer::setSteppedEvent(&gTimers, record::nowMs(), delayMs, callback, user, flags);
}

// Virtual time costs nothing to step through: every callback still runs on
// its own deadline.
void platTimeIdleCallbacks(uint32_t, uint32_t) {}

uint32_t platTimeKillEvent(uint32_t timerId) { return vtimer::killSteppedEvent(&gTimers, timerId); }
