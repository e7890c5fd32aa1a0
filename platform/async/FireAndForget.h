#pragma once

#include "platform/async/IsTask.h"

#include <QCoroTask>
#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace Corvane::Platform {

namespace FireAndForgetDetail {
void logFailure(const QString& what, std::exception_ptr error) noexcept;
void runInScope(const std::function<void()>& start);

template <typename T> QCoro::Task<> watch(QCoro::Task<T> task, QString what)
{
    try {
        co_await task;
    } catch (...) {
        logFailure(what, std::current_exception());
    }
}

// Owns fn for as long as the coroutine it starts runs: a lambda's captures live in fn.
template <typename Fn> QCoro::Task<> watchCall(Fn fn, QString what)
{
    try {
        co_await fn();
    } catch (...) {
        logFailure(what, std::current_exception());
    }
}
} // namespace FireAndForgetDetail

// Lets a coroutine run on with nobody awaiting it. Whatever exception it ends with is written
// to the diagnostic log with `what`; nothing reaches the caller.
// Threading: call from any thread. On a thread without an event loop use the callable form:
// it starts the coroutine inside a resume scope, so it cannot be woken before it is watched.
template <typename T> void fireAndForget(QCoro::Task<T> task, const QString& what)
{
    FireAndForgetDetail::runInScope([&] { FireAndForgetDetail::watch(std::move(task), what); });
}

// Starts fn() (a callable returning a QCoro::Task, such as a coroutine lambda) and lets it run on
// as above; fn is kept alive until the coroutine ends, and an exception thrown by fn itself is
// logged the same way.
template <typename Fn>
requires std::invocable<Fn&> && isTask<std::invoke_result_t<Fn&>>
void fireAndForget(Fn fn, const QString& what)
{
    FireAndForgetDetail::runInScope([&] { FireAndForgetDetail::watchCall(std::move(fn), what); });
}

} // namespace Corvane::Platform
