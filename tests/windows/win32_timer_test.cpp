// The music's periodic timer on the multimedia timer: what the sequencer
// relies on when it kills and re-creates timers.
#include "platform/periodic_timer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>

namespace {

// Shared by the test thread and the timer's callbacks, hence the atomics. It lives on the test's
// stack, so the timer must be killed before it goes out of scope. The 99 in killResult means that
// no kill has returned yet, since a successful one gives 0.
struct Probe {
    std::atomic<int> calls{0};
    std::atomic<int> inside{0};
    std::atomic<int> sleepMs{0};
    std::atomic<uint32_t> killFromInside{0};
    std::atomic<uint32_t> killResult{99};
    std::atomic<uint32_t> killTookMs{0};
};

void onTick(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t) {
    Probe* p = (Probe*)user;
    p->inside.store(1);
    p->calls.fetch_add(1);
    // The exchange takes the id out, so only one callback tries the kill.
    if (uint32_t id = p->killFromInside.exchange(0)) {
        DWORD start = GetTickCount();
        p->killResult.store(platTimeKillEvent(id));
        p->killTookMs.store(GetTickCount() - start);
    }
    if (int ms = p->sleepMs.load()) Sleep(ms);
    p->inside.store(0);
}

// Polls for up to 300 x 10 ms, about 3 seconds, then reports whether the count was reached.
int waitForCalls(const Probe& p, int count) {
    for (int i = 0; i < 300 && p.calls.load() < count; ++i) Sleep(10);
    return p.calls.load() >= count;
}

TEST(Win32PeriodicTimer, CallsBackEveryPeriodWithTheUserValue) {
    Probe probe;
    uint32_t id = platTimeSetEvent(10, 1000, onTick, (uintptr_t)&probe, TimerPeriodic);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(waitForCalls(probe, 5));
    EXPECT_EQ(platTimeKillEvent(id), 0u);
    EXPECT_NE(platTimeKillEvent(id), 0u);  // no such timer any more
}

TEST(Win32PeriodicTimer, NoCallbackRunsOnceTheKillHasReturned) {
    Probe probe;
    probe.sleepMs.store(40);  // callbacks long enough for the kill to meet one
    uint32_t id = platTimeSetEvent(10, 1000, onTick, (uintptr_t)&probe, TimerPeriodic);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitForCalls(probe, 1));
    // Waits until a callback is in its 40 ms sleep, so that the kill below is likely to overlap
    // it.
    for (int i = 0; i < 100 && !probe.inside.load(); ++i) Sleep(1);
    EXPECT_EQ(platTimeKillEvent(id), 0u);
    // The kill must have waited for the running callback; one still inside would go on using the
    // probe after the test has ended.
    EXPECT_EQ(probe.inside.load(), 0);
    int calls = probe.calls.load();
    Sleep(150);
    EXPECT_EQ(probe.calls.load(), calls);
}

TEST(Win32PeriodicTimer, AKillFromInsideACallbackReturnsAtOnce) {
    Probe probe;
    uint32_t id = platTimeSetEvent(10, 1000, onTick, (uintptr_t)&probe, TimerPeriodic);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitForCalls(probe, 1));
    // The id is handed over only now because a first callback may run before platTimeSetEvent has
    // returned it.
    probe.killFromInside.store(id);
    for (int i = 0; i < 300 && probe.killResult.load() == 99; ++i) Sleep(10);
    EXPECT_EQ(probe.killResult.load(), 0u);
    // A kill that waited for the callback it was called from would never finish, and killResult
    // would stay at 99.
    EXPECT_LT(probe.killTookMs.load(), 50u);
    int calls = probe.calls.load();
    Sleep(100);
    EXPECT_EQ(probe.calls.load(), calls);
}

TEST(Win32PeriodicTimer, ManyTimersInTurnDoNotRunOutOfSlots) {
    // A kill that kept its slot would in time make a later create return 0.
    for (int i = 0; i < 40; ++i) {
        Probe probe;
        uint32_t id = platTimeSetEvent(10, 1000, onTick, (uintptr_t)&probe, TimerPeriodic);
        ASSERT_NE(id, 0u) << i;
        ASSERT_EQ(platTimeKillEvent(id), 0u) << i;
    }
}

}  // namespace
