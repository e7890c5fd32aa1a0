#pragma once

#include "platform/async/IsTask.h"
#include "platform/async/ThreadResumer.h"
#include "platform/core/DiagnosticLog.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Corvane::Platform {

// GCC 12 destroys a lambda temporary with non-trivial captures wrongly when it is an argument
// inside a co_await expression (double destruction, use after free). Callables handed to an
// awaited call are therefore either trivially destructible (such as [&] or [n] lambdas) or
// named and passed as an lvalue, which is copied.
template <typename Fn>
concept AwaitSafeCallable = std::is_lvalue_reference_v<Fn> || std::is_trivially_destructible_v<std::remove_cvref_t<Fn>>;

// Awaitable behind runOnPool and runOnUiAsync: hands fn to another thread, and continues the
// awaiting coroutine where it was (see ThreadResumer) with fn's result or exception.
//
// Threading: co_await it once; dispatch decides which thread fn runs on and returns false when
// it could not take the job.
template <typename Fn> class DispatchAwaitable {
public:
    using Result = std::invoke_result_t<Fn&>;
    using Dispatch = bool (*)(std::function<void()> job);
    static_assert(!isTask<Result>,
                  "plain functions only: a coroutine would go on on whatever thread woke it; use fireAndForget");

    DispatchAwaitable(Fn fn, Dispatch dispatch, const char* refusal)
        : m_fn(std::move(fn)), m_dispatch(dispatch), m_refusal(refusal)
    {
    }

    bool await_ready() const noexcept { return false; }

    bool await_suspend(std::coroutine_handle<> awaiting)
    {
        m_resumer = ThreadResumer::current();
        // Once dispatched the coroutine may already run on again: touch nothing afterwards.
        if (m_dispatch([this, awaiting] { runAndResume(awaiting); }))
            return true;
        m_error = std::make_exception_ptr(std::runtime_error(m_refusal));
        return false;
    }

    Result await_resume()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*m_result);
    }

private:
    void runAndResume(std::coroutine_handle<> awaiting)
    {
        try {
            if constexpr (std::is_void_v<Result>)
                m_fn();
            else
                m_result.emplace(m_fn());
        } catch (...) {
            m_error = std::current_exception();
        }
        if (!m_resumer.post([awaiting] { awaiting.resume(); }))
            diagnosticLog(QStringLiteral("The thread awaiting background work is gone; its coroutine stays suspended"));
    }

    using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;

    Fn m_fn;
    Dispatch m_dispatch;
    const char* m_refusal;
    ThreadResumer m_resumer;
    std::optional<Stored> m_result;
    std::exception_ptr m_error;
};

} // namespace Corvane::Platform
