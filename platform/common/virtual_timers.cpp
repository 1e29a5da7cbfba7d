/*
 * Keeps timers in a fixed table where id 0 marks a free slot. The owner steps time itself: it
 * takes nextDue, compares its dueMs with its own clock and calls fire, since no function here
 * checks that a timer is due.
 */
#include "platform/common/virtual_timers.h"

namespace vtimer {

Timer* nextDue(Table* table) {
    Timer* next = nullptr;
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
        // Skips 0 when the counter wraps, as 0 means a free slot.
        if (table->nextId == 0) table->nextId = 1;
        uint32_t id = table->nextId++;
        timer = Timer{id, periodMs, flags, nowMs + periodMs, callback, user};
        return id;
    }
    return 0;
}

void fire(Timer* timer) {
    uint32_t id = timer->id;
    timer->callback(id, 0, timer->user, 0, 0);
    // The callback may have killed its own timer, and a new one may hold the slot.
    if (timer->id == id) {
        // Counts from the old deadline, not from now: period 10, due at 100 but fired at 107, is
        // next due at 110.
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

}  // namespace vtimer
