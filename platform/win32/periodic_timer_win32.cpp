// The music's periodic timer on the multimedia timer. Each timer has a slot
// that carries the caller's callback and user value to the system's callback.
// A kill marks the slot dead first, so that a callback the system still
// delivers calls nothing, and then waits for a callback already under way,
// except on the timer thread itself, where that callback is the caller.
#include "platform/periodic_timer.h"

#include "platform/win32/win32_api.h"

#include <atomic>
#include <mmsystem.h>

namespace {

struct TimerSlot {
    std::atomic<int> inUse;
    std::atomic<UINT> id;
    std::atomic<int> live;     // callbacks are passed on
    std::atomic<int> running;  // system callbacks under way
    TimerCallback callback;
    uintptr_t user;
};

constexpr int kTimerSlots = 8;
TimerSlot gSlots[kTimerSlots];
thread_local int tInsideCallback = 0;

void CALLBACK systemCallback(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2) {
    TimerSlot* slot = (TimerSlot*)user;
    slot->running.fetch_add(1);
    if (slot->live.load()) {
        tInsideCallback += 1;
        slot->callback(id, message, slot->user, reserved1, reserved2);
        tInsideCallback -= 1;
    }
    slot->running.fetch_sub(1);
}

}  // namespace

uint32_t platTimeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t user,
                          uint32_t flags) {
    if (!callback) return 0;
    TimerSlot* slot = nullptr;
    for (TimerSlot& s : gSlots) {
        int expected = 0;
        if (s.inUse.compare_exchange_strong(expected, 1)) {
            slot = &s;
            break;
        }
    }
    if (!slot) return 0;
    slot->callback = callback;
    slot->user = user;
    UINT kind = (flags & TimerPeriodic) ? TIME_PERIODIC : TIME_ONESHOT;
    // Live before the timer exists: its first callback may come before the
    // call below returns.
    slot->id.store(0);
    slot->live.store(1);
    UINT id = timeSetEvent(delayMs, resolutionMs, systemCallback, (DWORD_PTR)slot,
                           kind | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS);
    slot->id.store(id);
    if (!id) {
        slot->live.store(0);
        slot->inUse.store(0);
        return 0;
    }
    return id;
}

// The multimedia timer has no way to sleep through idle periods: every
// callback comes on its own.
void platTimeIdleCallbacks(uint32_t, uint32_t) {}

uint32_t platTimeKillEvent(uint32_t timerId) {
    if (!timerId) return 1;
    for (TimerSlot& s : gSlots) {
        UINT expected = timerId;
        if (s.inUse.load() && s.id.compare_exchange_strong(expected, 0)) {
            s.live.store(0);
            MMRESULT result = timeKillEvent(timerId);
            if (!tInsideCallback)
                while (s.running.load() > 0) Sleep(1);
            s.inUse.store(0);
            return result;
        }
    }
    return 1;
}
