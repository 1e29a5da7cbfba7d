// The periodic timer: one thread of ours serves every timer, sleeping until
// the earliest absolute deadline. A late wake-up runs the callbacks still due
// back to back, so the beat keeps its average rate. Callbacks announced idle
// are held the same way: the thread sleeps through their periods and runs
// them just before the first one that has work, so a song wakes it only
// when a note is due. With no timer it waits without waking at all.
#include "platform/periodic_timer.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTimerSlots = 16;
constexpr std::chrono::seconds kLongestCatchUp(1);

struct Timer {
    uint32_t id;  // 0 = free slot
    uint32_t flags;
    Clock::duration period;
    Clock::time_point due;
    TimerCallback callback;
    uintptr_t user;
    uint32_t held;  // callbacks announced idle and not yet delivered
};

// When the timer's thread must next wake for it: the deadline of its first
// callback that was not announced idle.
Clock::time_point wakeAt(const Timer& timer) {
    if (timer.held == 0) return timer.due;
    if (timer.held == TimerIdleForever) return Clock::time_point::max();
    Clock::duration most = Clock::time_point::max() - timer.due;
    if (timer.period.count() > 0 && timer.held > most / timer.period) return Clock::time_point::max();
    return timer.due + timer.period * timer.held;
}

struct TimerThread {
    std::mutex mutex;
    std::condition_variable changed;       // a timer was added or killed, or quit
    std::condition_variable callbackDone;  // the running callback returned
    Timer timers[kTimerSlots] = {};
    uint32_t nextId = 1;
    uint32_t runningId = 0;  // timer whose callback runs now
    bool quit = false;
    std::thread thread;
    std::thread::id threadId;

    ~TimerThread() {
        if (!thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        changed.notify_all();
        thread.join();
    }

    Timer* earliest() {
        Timer* next = nullptr;
        for (Timer& timer : timers)
            if (timer.id && (!next || wakeAt(timer) < wakeAt(*next))) next = &timer;
        return next;
    }

    void run() {
        pthread_setname_np(pthread_self(), "periodic-timer");  // for the measuring script
        // The beat should not wait behind busy processes: ask for real-time
        // scheduling at the lowest priority, and go on as an ordinary thread
        // where that is not allowed.
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO);
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        std::unique_lock<std::mutex> lock(mutex);
        while (!quit) {
            Timer* timer = earliest();
            if (!timer) {
                changed.wait(lock);
                continue;
            }
            Clock::time_point wake = wakeAt(*timer);
            if (wake == Clock::time_point::max()) {
                changed.wait(lock);
                continue;
            }
            Clock::time_point now = Clock::now();
            if (now < wake) {
                changed.wait_until(lock, wake);
                continue;  // the table may have changed meanwhile
            }
            // After a long stall (a suspended machine) start afresh rather
            // than replay every callback missed.
            if (now - wake > kLongestCatchUp) {
                timer->due = now;
                timer->held = 0;
            }
            if (timer->held) timer->held -= 1;
            uint32_t id = timer->id;
            TimerCallback callback = timer->callback;
            uintptr_t user = timer->user;
            if (timer->flags & TimerPeriodic)
                timer->due += timer->period;
            else
                *timer = Timer{};
            runningId = id;
            lock.unlock();
            callback(id, 0, user, 0, 0);
            lock.lock();
            runningId = 0;
            callbackDone.notify_all();
        }
    }
};

TimerThread& timerThread() {
    static TimerThread instance;
    return instance;
}

}  // namespace

uint32_t platTimeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t user,
                          uint32_t flags) {
    (void)resolutionMs;  // the thread always keeps the deadlines as closely as it can
    if (!callback || delayMs == 0) return 0;
    TimerThread& t = timerThread();
    std::unique_lock<std::mutex> lock(t.mutex);
    if (!t.thread.joinable()) {
        t.thread = std::thread([&t] { t.run(); });
        t.threadId = t.thread.get_id();
    }
    for (Timer& timer : t.timers) {
        if (timer.id) continue;
        uint32_t id = t.nextId++;
        if (t.nextId == 0) t.nextId = 1;
        std::chrono::milliseconds period(delayMs);
        timer = Timer{id, flags, period, Clock::now() + period, callback, user, 0};
        lock.unlock();
        t.changed.notify_all();
        return id;
    }
    return 0;
}

uint32_t platTimeKillEvent(uint32_t timerId) {
    if (timerId == 0) return 1;
    TimerThread& t = timerThread();
    std::unique_lock<std::mutex> lock(t.mutex);
    int found = 0;
    for (Timer& timer : t.timers) {
        if (timer.id != timerId) continue;
        timer = Timer{};
        found = 1;
    }
    t.changed.notify_all();
    // From another thread, wait for a running callback of this timer; from
    // inside a callback the kill only keeps further callbacks away.
    if (std::this_thread::get_id() != t.threadId)
        t.callbackDone.wait(lock, [&] { return t.runningId != timerId; });
    return found ? 0 : 1;
}

void platTimeIdleCallbacks(uint32_t timerId, uint32_t count) {
    if (timerId == 0) return;
    TimerThread& t = timerThread();
    std::lock_guard<std::mutex> lock(t.mutex);
    for (Timer& timer : t.timers)
        if (timer.id == timerId) timer.held = count;
    // Only the timer's own thread announces, and it looks at the table again
    // before it sleeps: no one is to be woken.
}
