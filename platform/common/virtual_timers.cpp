/*
 * A fixed table of timer slots in which an id of 0 marks a free one. The owner calls
 * runNextStepped, which picks the earliest deadline, moves the clock there and fires the callback.
 * Callbacks may add or kill timers meanwhile, so a slot is identified by its id, not its address.
 */
#include "platform/common/virtual_timers.h"

namespace vtimer {

Timer* nextDue(Table* table) {
    Timer* next = nullptr;
    // Ids rise with creation while a freed slot is reused, so equal deadlines compare ids, not
    // slot positions.
    for (Timer& timer : table->timers)
        if (timer.id && (!next || timer.dueMs < next->dueMs || (timer.dueMs == next->dueMs && timer.id < next->id)))
            next = &timer;
    return next;
}

Timer* find(Table* table, uint32_t id) {
    for (Timer& timer : table->timers)
        if (timer.id && timer.id == id) return &timer;
    return nullptr;
}

uint32_t add(Table* table, uint32_t periodMs, uint32_t flags, int64_t nowMs, TimerCallback callback, uintptr_t user) {
    for (Timer& timer : table->timers) {
        if (timer.id) continue;
        if (table->nextId == 0) table->nextId = 1;
        uint32_t id = table->nextId++;
        timer = Timer{id, periodMs, flags, nowMs + periodMs, callback, user};
        return id;
    }
    return 0;
}

// The next deadline counts from the last one, not from the clock: due at 120 with period 20 gives
// 140.
void fire(Timer* timer) {
    uint32_t id = timer->id;
    timer->callback(id, 0, timer->user, 0, 0);
    // The callback may have killed its own timer, and a new one may hold the slot.
    if (timer->id == id) {
        if (timer->flags & TimerPeriodic)
            timer->dueMs += timer->periodMs;
        else
            *timer = Timer{};
    }
}

int live(const Table* table) {
    int count = 0;
    for (const Timer& timer : table->timers) count += timer.id != 0;
    return count;
}

int runNextStepped(Stepped* stepped, void (*setNow)(int64_t ms)) {
    Timer* timer = nextDue(&stepped->table);
    if (!timer) return 0;
    // The clock moves first, so a timer created in the callback counts from this deadline.
    setNow(timer->dueMs);
    stepped->inCallback = 1;
    stepped->runningUser = timer->user;
    fire(timer);
    stepped->inCallback = 0;
    stepped->runningUser = 0;
    return 1;
}

uint32_t setSteppedEvent(Stepped* stepped, int64_t nowMs, uint32_t delayMs, TimerCallback callback, uintptr_t user,
                         uint32_t flags) {
    if (!callback || delayMs == 0) return 0;  // a zero period would never let time move on
    return add(&stepped->table, delayMs, flags, nowMs, callback, user);
}

uint32_t killSteppedEvent(Stepped* stepped, uint32_t timerId) {
    Timer* timer = find(&stepped->table, timerId);
    if (!timer) return 1;
    *timer = Timer{};
    return 0;
}

}  // namespace vtimer
