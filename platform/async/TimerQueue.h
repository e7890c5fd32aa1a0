#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace Corvane::Platform {

// One-shot timers for the awaitables (delay, time-outs), kept by a single thread of their own
// so they fire on time whatever the pool and the UI thread are busy with. Callbacks run on that
// thread and must be short: they hand work elsewhere (see WakeOnce). An exception from a
// callback is logged.
//
// Threading: schedule and cancel from any thread. The queue itself lives until the process ends;
// its thread ends at shutdown() (the process lifetime calls it before main returns), so no
// callback can run into a half-destroyed process at exit.
class TimerQueue {
public:
    using Id = unsigned long long;

    static TimerQueue& instance();

    // Runs fire once, `after` from now (at once when not positive). Never returns 0.
    Id schedule(std::chrono::milliseconds after, std::function<void()> fire);
    // True when the timer was still waiting and will now never fire.
    bool cancel(Id id);
    // Ends the thread once a running callback has returned; the timers that had not fired, and
    // those scheduled from then on, never fire. Call it from one thread, not from a callback.
    void shutdown();

    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    TimerQueue();
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::pair<TimePoint, Id>, std::function<void()>> m_pending;
    std::unordered_map<Id, TimePoint> m_dueOf;
    Id m_lastId = 0;
    bool m_shutDown = false;
    std::thread m_thread;
};

} // namespace Corvane::Platform
