// A periodic timer on virtual time: nothing calls back until a test (or an
// offline renderer) steps it. Deadlines are absolute like the real timer's:
// a timer created at t with period p calls back at t + p, t + 2p, ...
#include "platform/common/virtual_timers.h"
#include "platform/periodic_timer.h"
#include "platform/scripted/scripted_music.h"

namespace scripted {

// Tests set the script before the code under test runs and read the record afterwards;
// resetManualTimer puts both back to their defaults.
TimerScript timerScript;
TimerRecord timerRecord;

namespace {

vtimer::Table gTimers = {};
int gCreateCalls = 0;
int64_t gNowMs = 0;
CallbackContext gContext = {0, 0, -1, 0};

// Between callbacks the stored context holds ms 0, so the current clock is filled in here. During
// a callback manualTimerStep has already set the clock to the same deadline.
CallbackContext currentContext() {
    CallbackContext context = gContext;
    context.ms = gNowMs;
    return context;
}

}  // namespace

void resetManualTimer() {
    gTimers = vtimer::Table{};
    timerScript = TimerScript{};
    timerRecord = TimerRecord{};
    gCreateCalls = 0;
    gNowMs = 0;
    gContext = CallbackContext{0, 0, -1, 0};
    setCallbackContextSource(currentContext);
}

int64_t manualNowMs() { return gNowMs; }

int manualLiveTimers() {
    return vtimer::live(&gTimers);
}

int manualTimerStep() {
    vtimer::Timer* timer = vtimer::nextDue(&gTimers);
    if (!timer) return 0;
    gNowMs = timer->dueMs;
    timerRecord.callbacks += 1;
    // Set before the callback fires, so that calls made inside it are logged under its number and
    // user value.
    gContext = CallbackContext{1, gNowMs, timerRecord.callbacks, timer->user};
    vtimer::fire(timer);
    gContext = CallbackContext{0, 0, -1, 0};
    return 1;
}

int64_t manualTimerRunUntil(int64_t endMs) {
    int64_t ran = 0;
    for (;;) {
        vtimer::Timer* timer = vtimer::nextDue(&gTimers);
        // The end is exclusive: with a period of 10 from time 0, running until 30 fires at 10 and
        // 20, and the callback due at 30 waits for the next run.
        if (!timer || timer->dueMs >= endMs) break;
        manualTimerStep();
        ran += 1;
    }
    // The clock never moves back: an endMs already passed leaves it alone.
    if (gNowMs < endMs) gNowMs = endMs;
    return ran;
}

}  // namespace scripted

using namespace scripted;

uint32_t platTimeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t user,
                          uint32_t flags) {
    setCallbackContextSource(currentContext);
    gCreateCalls += 1;
    // Failed attempts count too, so with failCreateAt 2 the second call fails and the third works
    // again.
    if (timerScript.failCreateAt && gCreateCalls == timerScript.failCreateAt) return 0;
    uint32_t id = vtimer::add(&gTimers, delayMs, flags, gNowMs, callback, user);
    if (id) timerRecord.created.push_back(TimerCreation{id, delayMs, resolutionMs, flags, gNowMs});
    return id;
}

void platTimeIdleCallbacks(uint32_t timerId, uint32_t count) {
    timerRecord.idle.push_back(IdleAnnouncement{timerId, count, timerRecord.callbacks});
}

uint32_t platTimeKillEvent(uint32_t timerId) {
    vtimer::Timer* timer = vtimer::find(&gTimers, timerId);
    if (!timer) return 1;
    *timer = vtimer::Timer{};
    timerRecord.killed.push_back(timerId);
    return 0;
}
