// The periodic timer on virtual time, stepped by the recorder's loop. A timer
// created at t with period p calls back at t + p, t + 2p, ...; one created
// inside a callback at t first calls back at t plus its own period. Callbacks
// due at the same moment run in the order their timers were created.
#include "platform/common/virtual_timers.h"
#include "platform/periodic_timer.h"
#include "platform/record/record_platform.h"

namespace {

vtimer::Table gTimers = {};
record::CallbackContext gRunning = {0, 0};

}  // namespace

namespace record {

CallbackContext currentCallback() { return gRunning; }

int nextTimerDue(int64_t* dueMs) {
    vtimer::Timer* timer = vtimer::nextDue(&gTimers);
    if (!timer) return 0;
    *dueMs = timer->dueMs;
    return 1;
}

int runNextTimer() {
    vtimer::Timer* timer = vtimer::nextDue(&gTimers);
    if (!timer) return 0;
    setNowMs(timer->dueMs);
    gRunning = CallbackContext{1, timer->user};
    vtimer::fire(timer);
    gRunning = CallbackContext{0, 0};
    return 1;
}

}  // namespace record

uint32_t platTimeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t user,
                          uint32_t flags) {
    (void)resolutionMs;
    if (!callback || delayMs == 0) return 0;  // a zero period would never let time move on
    return vtimer::add(&gTimers, delayMs, flags, record::nowMs(), callback, user);
}

// Virtual time costs nothing to step through: every callback still runs on
// its own deadline.
void platTimeIdleCallbacks(uint32_t, uint32_t) {}

uint32_t platTimeKillEvent(uint32_t timerId) {
    vtimer::Timer* timer = vtimer::find(&gTimers, timerId);
    if (!timer) return 1;
    *timer = vtimer::Timer{};
    return 0;
}
