#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/TimerQueue.h"
#include "platform/async/WakeOnce.h"
#include "platform/core/DiagnosticLog.h"

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Corvane::Platform {

// Awaitable behind withTimeout: the first of the task's end, the time-out and the token's
// cancel decides what the awaiting coroutine gets.
// Threading: co_await once. The outcome is shared with the watcher of the task, the timer and
// the cancel callback, so whichever comes late finds nothing freed.
template <typename T> class TimeoutAwaitable {
public:
    enum class Ending { Finished, TimedOut, Cancelled };
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    struct Outcome {
        WakeOnce wake;
        Ending ending = Ending::Finished;
        std::optional<Stored> value;
        std::exception_ptr error;
    };

    TimeoutAwaitable(std::shared_ptr<Outcome> outcome, std::chrono::milliseconds limit, CancellationToken token)
        : m_outcome(std::move(outcome)), m_limit(limit), m_token(std::move(token))
    {
    }
    // GCC 12 copies an awaiter into the frame before awaiting it; never once it waits.
    TimeoutAwaitable(const TimeoutAwaitable& other)
        : m_outcome(other.m_outcome), m_limit(other.m_limit), m_token(other.m_token)
    {
    }
    TimeoutAwaitable& operator=(const TimeoutAwaitable&) = delete;

    bool await_ready() const noexcept { return false; }

    bool await_suspend(std::coroutine_handle<> awaiting)
    {
        if (m_token.stop_possible())
            m_onCancel.emplace(m_token, Canceller{m_outcome});
        if (!m_outcome->wake.claimed()) {
            std::weak_ptr<Outcome> weak = m_outcome;
            m_timer = TimerQueue::instance().schedule(m_limit, [weak] {
                const auto outcome = weak.lock();
                if (!outcome || !outcome->wake.claim())
                    return;
                outcome->ending = Ending::TimedOut;
                outcome->wake.wake(WakeOnce::From::TimerThread);
            });
        }
        return m_outcome->wake.suspend(awaiting);
    }

    T await_resume()
    {
        m_onCancel.reset();
        if (m_timer)
            TimerQueue::instance().cancel(m_timer);
        switch (m_outcome->ending) {
        case Ending::TimedOut: throw OperationTimedOut();
        case Ending::Cancelled: throw OperationCanceled();
        case Ending::Finished: break;
        }
        if (m_outcome->error)
            std::rethrow_exception(m_outcome->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_outcome->value);
    }

    // Awaits the task and hands its end to the outcome, unless the time-out or the cancel
    // came first. Runs on detached once its Task is dropped, keeping the task alive until it ends.
    static QCoro::Task<> watch(QCoro::Task<T> task, std::shared_ptr<Outcome> outcome)
    {
        std::optional<Stored> value;
        std::exception_ptr error;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                value.emplace(true);
            } else {
                value.emplace(co_await task);
            }
        } catch (...) {
            error = std::current_exception();
        }
        if (outcome->wake.claim()) {
            outcome->value = std::move(value);
            outcome->error = error;
            outcome->wake.wake();
        } else if (error) {
            logLateFailure(error);
        }
    }

private:
    static void logLateFailure(std::exception_ptr error)
    {
        try {
            std::rethrow_exception(error);
        } catch (const OperationCanceled&) {
            // Cancelled after it was given up on: the expected end of such work.
        } catch (...) {
            diagnosticLog(
                QStringLiteral("Work given up on failed later: %1").arg(exceptionText(std::current_exception())));
        }
    }

    struct Canceller {
        std::shared_ptr<Outcome> outcome;
        void operator()() const
        {
            if (!outcome->wake.claim())
                return;
            outcome->ending = Ending::Cancelled;
            outcome->wake.wake();
        }
    };

    std::shared_ptr<Outcome> m_outcome;
    std::chrono::milliseconds m_limit;
    CancellationToken m_token;
    TimerQueue::Id m_timer = 0;
    std::optional<std::stop_callback<Canceller>> m_onCancel;
};

// Awaits task for at most limit: its result or exception when it ends in time, otherwise
// OperationTimedOut; OperationCanceled as soon as the token is cancelled (at once when it
// already was, whatever the task did). The coroutine goes
// on as ThreadResumer says (from a timer, a pool thread stands in for a thread without event
// loop).
//
// Work that loses the race is not stopped: the task runs on, detached, to its own end, and
// its result is dropped (a failure other than OperationCanceled is logged). Its frame stays
// alive until then, so it touches nothing freed of ours; what it refers to of the caller's is
// the caller's to keep alive. To stop it too, give it a token and cancel that on the time-out.
// Other awaitables: wrap them in a coroutine returning a Task.
template <typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit, CancellationToken token = {})
{
    using Awaitable = TimeoutAwaitable<T>;
    if (token.stop_requested())
        throw OperationCanceled(); // also over a task that has already ended
    auto outcome = std::make_shared<typename Awaitable::Outcome>();
    {
        // Dropping the watcher's Task lets it run on by itself.
        QCoro::Task<> watcher = Awaitable::watch(std::move(task), outcome);
    }
    Awaitable waiting(std::move(outcome), limit, std::move(token));
    co_return co_await waiting;
}

} // namespace Corvane::Platform
