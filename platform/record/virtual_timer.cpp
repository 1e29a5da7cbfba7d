// The periodic timer on virtual time, stepped by the recorder's loop. A timer
// created at t with period p calls back at t + p, t + 2p, ...; one created
// inside a callback at t first calls back at t plus its own period. Callbacks
// due at the same moment run in the order their timers were created.
#include "platform/periodic_timer.h"
#include "platform/record/record_platform.h"

namespace {

constexpr int kTimerSlots = 8;

struct VirtualTimer {
    uint32_t id;  // 0 = free slot
    uint32_t periodMs;
    uint32_t flags;
    int64_t dueMs;
    TimerCallback callback;
    uintptr_t user;
};

VirtualTimer gTimers[kTimerSlots];
uint32_t gNextId = 1;
record::CallbackContext gRunning = {0, 0};

VirtualTimer* nextDue() {
    VirtualTimer* next = nullptr;
    for (VirtualTimer& timer : gTimers)
        if (timer.id && (!next || timer.dueMs < next->dueMs || (timer.dueMs == next->dueMs && timer.id < next->id)))
            next = &timer;
    return next;
}

}  // namespace

namespace record {

CallbackContext currentCallback() { return gRunning; }

int nextTimerDue(int64_t* dueMs) {
    VirtualTimer* timer = nextDue();
    if (!timer) return 0;
    *dueMs = timer->dueMs;
    return 1;
}

int runNextTimer() {
    VirtualTimer* timer = nextDue();
    if (!timer) return 0;
    uint32_t id = timer->id;
    setNowMs(timer->dueMs);
    gRunning = CallbackContext{1, timer->user};
    timer->callback(id, 0, timer->user, 0, 0);
    gRunning = CallbackContext{0, 0};
    // The callback may have killed its own timer, and a new one may hold the slot.
    if (timer->id == id) {
        if (timer->flags & TimerPeriodic)
            timer->dueMs += timer->periodMs;
        else
            *timer = VirtualTimer{};
    }
    return 1;
}

}  // namespace record

uint32_t platTimeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t user,
                          uint32_t flags) {
    (void)resolutionMs;
    if (!callback || delayMs == 0) return 0;  // a zero period would never let time move on
    for (VirtualTimer& timer : gTimers) {
        if (timer.id) continue;
        uint32_t id = gNextId++;
        if (gNextId == 0) gNextId = 1;
        timer = VirtualTimer{id, delayMs, flags, record::nowMs() + delayMs, callback, user};
        return id;
    }
    return 0;
}

uint32_t platTimeKillEvent(uint32_t timerId) {
    for (VirtualTimer& timer : gTimers) {
        if (timer.id && timer.id == timerId) {
            timer = VirtualTimer{};
            return 0;
        }
    }
    return 1;
}
