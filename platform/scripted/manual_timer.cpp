// A periodic timer on virtual time: nothing calls back until a test (or an
// offline renderer) steps it. Deadlines are absolute like the real timer's:
// a timer created at t with period p calls back at t + p, t + 2p, ...
#include "platform/periodic_timer.h"
#include "platform/scripted/scripted_music.h"

namespace scripted {

TimerScript timerScript;
TimerRecord timerRecord;

namespace {

constexpr int kTimerSlots = 8;

struct ManualTimer {
    uint32_t id;  // 0 = free slot
    uint32_t periodMs;
    uint32_t flags;
    int64_t dueMs;
    TimerCallback callback;
    uintptr_t user;
};

ManualTimer gTimers[kTimerSlots];
uint32_t gNextId = 1;
int gCreateCalls = 0;
int64_t gNowMs = 0;
CallbackContext gContext = {0, 0, -1, 0};

CallbackContext currentContext() {
    CallbackContext context = gContext;
    context.ms = gNowMs;
    return context;
}

ManualTimer* findTimer(uint32_t id) {
    for (ManualTimer& timer : gTimers)
        if (timer.id && timer.id == id) return &timer;
    return nullptr;
}

ManualTimer* nextDue() {
    ManualTimer* next = nullptr;
    for (ManualTimer& timer : gTimers)
        if (timer.id && (!next || timer.dueMs < next->dueMs || (timer.dueMs == next->dueMs && timer.id < next->id)))
            next = &timer;
    return next;
}

}  // namespace

void resetManualTimer() {
    for (ManualTimer& timer : gTimers) timer = ManualTimer{};
    timerScript = TimerScript{};
    timerRecord = TimerRecord{};
    gNextId = 1;
    gCreateCalls = 0;
    gNowMs = 0;
    gContext = CallbackContext{0, 0, -1, 0};
    setCallbackContextSource(currentContext);
}

int64_t manualNowMs() { return gNowMs; }

int manualLiveTimers() {
    int live = 0;
    for (const ManualTimer& timer : gTimers) live += timer.id != 0;
    return live;
}

int manualTimerStep() {
    ManualTimer* timer = nextDue();
    if (!timer) return 0;
    uint32_t id = timer->id;
    gNowMs = timer->dueMs;
    timerRecord.callbacks += 1;
    gContext = CallbackContext{1, gNowMs, timerRecord.callbacks, timer->user};
    timer->callback(id, 0, timer->user, 0, 0);
    gContext = CallbackContext{0, 0, -1, 0};
    // The callback may have killed its timer, and a new one may hold the slot.
    if (timer->id == id) {
        if (timer->flags & TimerPeriodic)
            timer->dueMs += timer->periodMs;
        else
            *timer = ManualTimer{};
    }
    return 1;
}

int64_t manualTimerRunUntil(int64_t endMs) {
    int64_t ran = 0;
    for (;;) {
        ManualTimer* timer = nextDue();
        if (!timer || timer->dueMs >= endMs) break;
        manualTimerStep();
        ran += 1;
    }
    if (gNowMs < endMs) gNowMs = endMs;
    return ran;
}

}  // namespace scripted

using namespace scripted;

uint32_t platTimeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t user,
                          uint32_t flags) {
    setCallbackContextSource(currentContext);
    gCreateCalls += 1;
    if (timerScript.failCreateAt && gCreateCalls == timerScript.failCreateAt) return 0;
    for (ManualTimer& timer : gTimers) {
        if (timer.id) continue;
        uint32_t id = gNextId++;
        timer = ManualTimer{id, delayMs, flags, gNowMs + delayMs, callback, user};
        timerRecord.created.push_back(TimerCreation{id, delayMs, resolutionMs, flags, gNowMs});
        return id;
    }
    return 0;
}

uint32_t platTimeKillEvent(uint32_t timerId) {
    ManualTimer* timer = findTimer(timerId);
    if (!timer) return 1;
    *timer = ManualTimer{};
    timerRecord.killed.push_back(timerId);
    return 0;
}
