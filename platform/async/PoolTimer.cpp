/*
 * Each start() makes a Run that sets one one-shot queue timer after another: begin() sets the
 * first, fire() sets the next and hands a tick to the pool, and tick() calls the callback. The
 * mutex in PoolTimer guards only which Run is current, while the one in Run guards its schedule
 * and its stop and busy flags. A Run is ended by finish(), which forbids new timers, cancels the
 * waiting one and waits for the tick. Neither mutex is held during the callback, so a tick may
 * call start() or stop().
 */
#include "platform/async/PoolTimer.h"

#include "platform/app/ProcessLifetime.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/ResumeScope.h"
#include "platform/async/TimerQueue.h"
#include "platform/core/DiagnosticLog.h"

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <thread>
#include <utility>

namespace Corvane::Platform {

// One start() of the timer. The schedule is kept on the shared timer queue, so a start costs no
// thread of its own; due ticks are handed to the pool.
class PoolTimer::Run : public std::enable_shared_from_this<PoolTimer::Run> {
public:
    using Clock = std::chrono::steady_clock;

    Run(std::chrono::milliseconds period, std::function<void()> callback, CancellationToken token)
        : m_period(period), m_callback(std::move(callback)), m_token(std::move(token))
    {
    }

    bool cancelled() const { return m_token.stop_requested(); }

    void begin()
    {
        std::lock_guard lock(m_mutex);
        // Another thread may have finished this Run after start() published it in m_run but before
        // this call.
        if (!m_stopping)
            scheduleAt(Clock::now() + m_period);
    }

    void finish()
    {
        TimerQueue::Id pending = 0;
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            // Nothing schedules once stopping is set, so this is the last one.
            pending = std::exchange(m_timer, 0);
        }
        // If the timer has already left the queue, cancel() changes nothing and fire() returns on
        // m_stopping.
        if (pending)
            TimerQueue::instance().cancel(pending);
        std::unique_lock lock(m_mutex);
        // A tick that stops its own timer would wait for itself forever, hence the thread check. A
        // tick still queued in the pool counts as busy too.
        m_wake.wait(lock, [this] { return !m_tickBusy || m_tickThread == std::this_thread::get_id(); });
    }

private:
    // Called with m_mutex held.
    void scheduleAt(Clock::time_point due)
    {
        m_due = due;
        // Rounded up so the timer is never early: 9.4 ms left becomes 10 ms, not 9.
        const auto after = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
        m_timer = TimerQueue::instance().schedule(after, [weak = weak_from_this()] {
            if (const auto self = weak.lock())
                self->fire();
        });
    }

    // On the timer queue's thread: keep the schedule and hand the tick on, never run it here.
    void fire()
    {
        std::unique_lock lock(m_mutex);
        m_timer = 0;
        if (m_stopping || m_token.stop_requested())
            return;
        const auto now = Clock::now();
        // Counted from the planned time, so small delays don't add up: with a period of 100 ms, a
        // timer due at 200 and fired at 203 is next due at 300. Fired at 320 it has missed 300, so
        // it goes on at 420.
        auto next = m_due + m_period;
        if (next <= now)
            next = now + m_period;
        // Set before the busy check, so a skipped tick doesn't end the series.
        scheduleAt(next);
        // Pool work drains at the process's end: nothing new joins it.
        if (m_tickBusy || ProcessLifetime::endingNow())
            return;
        m_tickBusy = true;
        lock.unlock();
        QThreadPool::globalInstance()->start([self = shared_from_this()] { self->tick(); });
    }

    void tick()
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping || m_token.stop_requested()) {
                m_tickBusy = false;
                m_wake.notify_all();
                return;
            }
            m_tickThread = std::this_thread::get_id();
        }
        // When this opens the scope, it returns only after the wake-ups queued there have run, so
        // finish() waits for those as well.
        ResumeScope::run([this] {
            try {
                m_callback();
            } catch (...) {
                diagnosticLog(
                    QStringLiteral("Pool timer tick failed: %1").arg(exceptionText(std::current_exception())));
            }
        });
        {
            std::lock_guard lock(m_mutex);
            m_tickBusy = false;
            // Pool threads are reused: with a stale id here, a later job on this thread could call
            // finish() and not wait.
            m_tickThread = {};
        }
        m_wake.notify_all();
    }

    const std::chrono::milliseconds m_period;
    const std::function<void()> m_callback;
    const CancellationToken m_token;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Clock::time_point m_due;
    TimerQueue::Id m_timer = 0;
    bool m_stopping = false;
    bool m_tickBusy = false;
    std::thread::id m_tickThread;
};

PoolTimer::~PoolTimer() { stop(); }

void PoolTimer::start(std::chrono::milliseconds period, std::function<void()> callback, CancellationToken token)
{
    std::shared_ptr<Run> run;
    if (period.count() > 0 && callback)
        run = std::make_shared<Run>(period, std::move(callback), std::move(token));
    else
        diagnosticLog(QStringLiteral("Pool timer not started: it needs a positive period and a callback"));
    std::shared_ptr<Run> previous;
    {
        std::lock_guard lock(m_mutex);
        // A start with bad arguments stores null here, so it still stops the running timer.
        previous = std::exchange(m_run, run);
    }
    // Done without m_mutex, because the tick waited for may itself call start() or stop().
    if (previous)
        previous->finish();
    if (run)
        run->begin();
}

void PoolTimer::stop()
{
    std::shared_ptr<Run> run;
    {
        std::lock_guard lock(m_mutex);
        run = std::move(m_run);
    }
    if (run)
        run->finish();
}

bool PoolTimer::isActive() const
{
    std::lock_guard lock(m_mutex);
    return m_run && !m_run->cancelled();
}

} // namespace Corvane::Platform
