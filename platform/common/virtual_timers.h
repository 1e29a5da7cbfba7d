// The table behind a periodic timer on virtual time: nothing calls back until
// the owner steps it. Deadlines are absolute like the real timer's: a timer
// created at t with period p calls back at t + p, t + 2p, ...; timers due at
// the same moment run in the order they were created.
#pragma once
#include "platform/periodic_timer.h"

#include <cstdint>

namespace vtimer {

constexpr int kSlots = 8;

struct Timer {
    uint32_t id;  // 0 = free slot
    uint32_t periodMs;
    uint32_t flags;
    int64_t dueMs;
    TimerCallback callback;
    uintptr_t user;
};

struct Table {
    Timer timers[kSlots];
    uint32_t nextId;  // 0 before the first timer
};

// The timer that calls back first, or nullptr when none runs.
Timer* nextDue(Table* table);
// The running timer with this id, or nullptr.
Timer* find(Table* table, uint32_t id);
// A new timer first due at nowMs + periodMs: its id, or 0 when every slot is taken.
uint32_t add(Table* table, uint32_t periodMs, uint32_t flags, int64_t nowMs, TimerCallback callback, uintptr_t user);
// Calls the timer back, then schedules its next call or frees its slot.
void fire(Timer* timer);
// How many timers run.
int live(const Table* table);

// The periodic timer of a platform whose clock its own loop moves: the
// timers, and the user value of the callback running (for a MIDI log's tick).
struct Stepped {
    Table table;
    int inCallback;
    uintptr_t runningUser;
};
// Moves the clock to the first deadline through setNow and runs that
// callback. 0 when no timer runs.
int runNextStepped(Stepped* stepped, void (*setNow)(int64_t ms));
// platTimeSetEvent and platTimeKillEvent on that clock, now at nowMs.
uint32_t setSteppedEvent(Stepped* stepped, int64_t nowMs, uint32_t delayMs, TimerCallback callback, uintptr_t user,
                         uint32_t flags);
uint32_t killSteppedEvent(Stepped* stepped, uint32_t timerId);

}  // namespace vtimer
