#pragma once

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
    requires AwaitSafeCallable<Fn>
QCoro::Task<std::invoke_result_t<std::decay_t<Fn>&>> runOnPool(Fn&& fn)
{
    // Tasks start at once, so fn is copied while the caller's object is still there.
    DispatchAwaitable<std::decay_t<Fn>> job(std::forward<Fn>(fn), &RunOnPoolDetail::startOnPool,
        "the thread pool refused the job");
    co_return co_await job;
}

} // namespace Corvane::Platform
