// The music's periodic timer on page time: the page's loop runs each callback
// whose deadline has come, at that deadline, so the song keeps the same beat
// however unevenly the browser calls the loop.
#include "platform/common/virtual_timers.h"
#include "platform/periodic_timer.h"
#include "platform/web/web_platform.h"

namespace {

vtimer::Table gTimers = {};
web::CallbackContext gRunning = {0, 0};

}  // namespace

namespace web {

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

}  // namespace web

uint32_t platTimeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t user,
                          uint32_t flags) {
    (void)resolutionMs;
    if (!callback || delayMs == 0) return 0;
    return vtimer::add(&gTimers, delayMs, flags, web::nowMs(), callback, user);
}

uint32_t platTimeKillEvent(uint32_t timerId) {
    vtimer::Timer* timer = vtimer::find(&gTimers, timerId);
    if (!timer) return 1;
    *timer = vtimer::Timer{};
    return 0;
}
