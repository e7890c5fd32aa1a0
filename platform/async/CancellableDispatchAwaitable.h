#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/IsTask.h"
#include "platform/async/WakeOnce.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Corvane::Platform {

// fn() or, when fn takes one, fn(token).
template <typename Fn>
using CancellableResult =
    typename std::conditional_t<std::is_invocable_v<Fn&, CancellationToken>, std::invoke_result<Fn&, CancellationToken>,
                                std::invoke_result<Fn&>>::type;

// Awaitable behind runOnPool(fn, token): like DispatchAwaitable, but the awaiting coroutine gets
// OperationCanceled as soon as the token is cancelled, while fn may still run. fn, its result
// and the wake-up live in state shared with the job, so a job that ends after the coroutine has
// gone on touches nothing freed; its result is then dropped.
//
// Threading: co_await once. fn is not started when the token is cancelled before it would start.
template <typename Fn> class CancellableDispatchAwaitable {
public:
    using Result = CancellableResult<Fn>;
    using Dispatch = bool (*)(std::function<void()> job);
    static_assert(!isTask<Result>,
                  "plain functions only: a coroutine would go on on whatever thread woke it; use fireAndForget");

    CancellableDispatchAwaitable(Fn fn, CancellationToken token, Dispatch dispatch, const char* refusal)
        : m_state(std::make_shared<State>(std::move(fn))), m_token(std::move(token)), m_dispatch(dispatch),
          m_refusal(refusal)
    {
    }
    // GCC 12 copies an awaiter into the frame before awaiting it; never once it waits.
    CancellableDispatchAwaitable(const CancellableDispatchAwaitable& other)
        : m_state(other.m_state), m_token(other.m_token), m_dispatch(other.m_dispatch), m_refusal(other.m_refusal)
    {
    }
    CancellableDispatchAwaitable& operator=(const CancellableDispatchAwaitable&) = delete;

    bool await_ready()
    {
        if (!m_token.stop_requested())
            return false;
        m_state->cancelled = true;
        return true;
    }

    bool await_suspend(std::coroutine_handle<> awaiting)
    {
        const std::shared_ptr<State> state = m_state;
        if (m_token.stop_possible())
            m_onCancel.emplace(m_token, Canceller{state});
        if (!state->wake.claimed()) {
            const CancellationToken token = m_token;
            if (!m_dispatch([state, token] { state->run(token); }) && state->wake.claim()) {
                state->error = std::make_exception_ptr(std::runtime_error(m_refusal));
                state->wake.wake();
            }
        }
        return state->wake.suspend(awaiting);
    }

    Result await_resume()
    {
        m_onCancel.reset();
        if (m_state->cancelled)
            throw OperationCanceled();
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*m_state->result);
    }

private:
    using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;

    struct State {
        explicit State(Fn f) : fn(std::move(f)) {}

        void run(const CancellationToken& token)
        {
            if (token.stop_requested())
                return; // the cancel callback has claimed or is about to
            std::optional<Stored> value;
            std::exception_ptr failure;
            try {
                if constexpr (std::is_void_v<Result>) {
                    call(token);
                    value.emplace(true);
                } else {
                    value.emplace(call(token));
                }
            } catch (...) {
                failure = std::current_exception();
            }
            // A job that ends because it saw the cancel must not pass for a finished one.
            if (token.stop_requested() || !wake.claim())
                return;
            result = std::move(value);
            error = failure;
            wake.wake();
        }

        Result call(const CancellationToken& token)
        {
            if constexpr (std::is_invocable_v<Fn&, CancellationToken>)
                return fn(token);
            else
                return fn();
        }

        Fn fn;
        WakeOnce wake;
        bool cancelled = false;
        std::optional<Stored> result;
        std::exception_ptr error;
    };

    struct Canceller {
        std::shared_ptr<State> state;
        void operator()() const
        {
            if (!state->wake.claim())
                return;
            state->cancelled = true;
            state->wake.wake();
        }
    };

    std::shared_ptr<State> m_state;
    CancellationToken m_token;
    Dispatch m_dispatch;
    const char* m_refusal;
    std::optional<std::stop_callback<Canceller>> m_onCancel;
};

} // namespace Corvane::Platform
