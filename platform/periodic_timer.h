// The periodic timer that drives the music, shaped after the classic
// multimedia timer: a callback every period on a thread of the platform's,
// with the caller's user value, until the timer is killed.
//
// Guarantees the music relies on:
// - deadlines are absolute (start + n x period), so the beat does not drift;
//   a callback that comes late is followed at once by the ones still due;
// - once platTimeKillEvent has returned, that timer calls back no more: a
//   kill from another thread waits for a running callback to finish, and a
//   kill from inside a callback (of any timer) returns at once;
// - a timer may be killed and created from inside a callback; the new one
//   first calls back one full period after its creation;
// - callbacks announced idle (platTimeIdleCallbacks) may be held and come
//   back to back with the first one after them, at that one's deadline;
//   their number and order do not change.
#pragma once
#include <cstdint>

using TimerCallback = void (*)(uint32_t timerId, uint32_t message, uintptr_t user, uintptr_t reserved1,
                               uintptr_t reserved2);

enum : uint32_t {
    TimerOneShot = 0,
    TimerPeriodic = 1,
};

constexpr uint32_t TimerIdleForever = UINT32_MAX;

// Returns the new timer's id (never 0), or 0 when no timer could be created.
uint32_t platTimeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t user,
                          uint32_t flags);
// 0 when the timer was killed, non-zero when no such timer runs.
uint32_t platTimeKillEvent(uint32_t timerId);
// From inside a timer's callback: the next `count` callbacks of that timer
// will find nothing to do, so the platform may sleep through their periods
// and deliver them just before the one after them. A platform that cannot
// may ignore it. Held callbacks are counted anew by the next announcement.
// TimerIdleForever: no further callback has anything to do until the timer
// is killed.
void platTimeIdleCallbacks(uint32_t timerId, uint32_t count);
