// The music's periodic timer on page time: the page's loop runs each callback
// whose deadline has come, at that deadline, so the song keeps the same beat
// however unevenly the browser calls the loop.
#include "platform/common/virtual_timers.h"
#include "platform/periodic_timer.h"
#include "platform/web/web_platform.h"

namespace {

vtimer::Stepped gTimers = {};

}  // namespace

namespace web {

CallbackContext currentCallback() { return CallbackContext{gTimers.inCallback, gTimers.runningUser}; }

int nextTimerDue(int64_t* dueMs) {
    vtimer::Timer* timer = vtimer::nextDue(&gTimers.table);
    if (!timer) return 0;
    *dueMs = timer->dueMs;
    return 1;
}

int runNextTimer() { return vtimer::runNextStepped(&gTimers, setNowMs); }

}  // namespace web

uint32_t platTimeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t user,
                          uint32_t flags) {
    (void)resolutionMs;
    return vtimer::setSteppedEvent(&gTimers, web::nowMs(), delayMs, callback, user, flags);
}

// The page's timers run only on its frames; an idle callback costs nothing
// to run on its own deadline.
void platTimeIdleCallbacks(uint32_t, uint32_t) {}

uint32_t platTimeKillEvent(uint32_t timerId) { return vtimer::killSteppedEvent(&gTimers, timerId); }
