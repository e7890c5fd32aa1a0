#include "platform/async/PoolTimer.h"

#include "platform/app/ProcessLifetime.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/ResumeScope.h"
#include "platform/core/DiagnosticLog.h"

#include <QThreadPool>

#include <condition_variable>
#include <thread>
#include <utility>

namespace Corvane::Platform {

// One start() of the timer: a thread that keeps the schedule and hands due ticks to the pool.
class PoolTimer::Run : public std::enable_shared_from_this<PoolTimer::Run> {
public:
    Run(std::chrono::milliseconds period, std::function<void()> callback, CancellationToken token)
        : m_period(period), m_callback(std::move(callback)), m_token(std::move(token))
    {
    }

    bool cancelled() const { return m_token.stop_requested(); }

    void begin()
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping)
            m_scheduler = std::thread([self = shared_from_this()] { self->schedule(); });
    }

    void finish()
    {
        std::thread scheduler;
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            scheduler = std::move(m_scheduler);
        }
        m_wake.notify_all();
        if (scheduler.joinable())
            scheduler.join();
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_tickBusy || m_tickThread == std::this_thread::get_id(); });
    }

private:
    void schedule()
    {
        using Clock = std::chrono::steady_clock;
        auto due = Clock::now() + m_period;
        std::unique_lock lock(m_mutex);
        // A cancel wakes the wait, which then reports "not stopping": the token is checked apart.
        while (!m_wake.wait_until(lock, m_token, due, [this] { return m_stopping; }) && !m_token.stop_requested()) {
            const auto now = Clock::now();
            due += m_period;
            if (due <= now)
                due = now + m_period;
            // Pool work drains at the process's end: nothing new joins it.
            if (m_tickBusy || ProcessLifetime::endingNow())
                continue;
            m_tickBusy = true;
            lock.unlock();
            QThreadPool::globalInstance()->start([self = shared_from_this()] { self->tick(); });
            lock.lock();
        }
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
            m_tickThread = {};
        }
        m_wake.notify_all();
    }

    const std::chrono::milliseconds m_period;
    const std::function<void()> m_callback;
    const CancellationToken m_token;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::thread m_scheduler;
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
        previous = std::exchange(m_run, run);
    }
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
