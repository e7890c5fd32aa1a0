#pragma once

#include "platform/async/CancellableDispatchAwaitable.h"
#include "platform/async/DispatchAwaitable.h"

#include <QCoroTask>

#include <functional>
#include <type_traits>
#include <utility>

namespace Corvane::Platform {

namespace RunOnPoolDetail {
bool startOnPool(std::function<void()> job);
} // namespace RunOnPoolDetail

// Runs fn on QThreadPool::globalInstance(). The awaiting coroutine continues on the thread it
// awaited on when that thread has an event loop (the UI thread), otherwise on the pool thread or
// in its resume scope; an exception from fn is rethrown to it. fn is a plain function: a
// coroutine started here would go on running on whatever thread woke it.
// fn must satisfy AwaitSafeCallable: name a lambda with captures that need destroying first.
template <typename Fn>
requires AwaitSafeCallable<Fn> QCoro::Task < std::invoke_result_t < std::decay_t<Fn>
& >> runOnPool(Fn&& fn)
{
    // Tasks start at once, so fn is copied while the caller's object is still there.
    DispatchAwaitable<std::decay_t<Fn>> job(std::forward<Fn>(fn), &RunOnPoolDetail::startOnPool,
                                            "the thread pool refused the job");
    co_return co_await job;
}

// The same, cancellable: not started when the token is already cancelled, and the awaiting
// coroutine gets OperationCanceled as soon as the token is cancelled while it waits (resumed
// as ThreadResumer says for a wake-up from the cancelling thread). fn may still be running
// then and runs to its end; its result is dropped. fn may take the token
// (fn(CancellationToken)) to stop early. Because fn can outlive the awaiting coroutine, it must
// own what it uses (values, shared_ptr) rather than refer to the caller's locals.
template <typename Fn>
requires AwaitSafeCallable<Fn> QCoro::Task<CancellableResult<std::decay_t<Fn>>> runOnPool(Fn&& fn,
                                                                                          CancellationToken token)
{
    CancellableDispatchAwaitable<std::decay_t<Fn>> job(
        std::forward<Fn>(fn), std::move(token), &RunOnPoolDetail::startOnPool, "the thread pool refused the job");
    co_return co_await job;
}

} // namespace Corvane::Platform
