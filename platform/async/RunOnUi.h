#pragma once

#include "platform/async/DispatchAwaitable.h"

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <type_traits>

namespace Corvane::Platform {

// Queues fn onto the UI thread (the thread of QCoreApplication) and returns at once, also when
// called on the UI thread. An exception from fn is logged; without an application fn is
// dropped and logged.
void runOnUi(std::function<void()> fn);

namespace RunOnUiDetail {
bool startOnUi(std::function<void()> job);
}

// co_await resumeOnUi(): the coroutine goes on on the UI thread (at once when it is there).
// Without an application it goes on where it is, and that is logged.
// Threading: await from any thread.
class UiResumeAwaitable {
public:
    bool await_ready() const noexcept;
    bool await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const noexcept {}
};

UiResumeAwaitable resumeOnUi();

// Runs fn on the UI thread; the awaiting coroutine continues where it awaited (see
// ThreadResumer) with fn's result or exception. Without an application it fails with
// std::runtime_error. fn must satisfy AwaitSafeCallable, as for runOnPool.
template <typename Fn>
requires AwaitSafeCallable<Fn> QCoro::Task < std::invoke_result_t < std::decay_t<Fn>
& >> runOnUiAsync(Fn&& fn)
{
    DispatchAwaitable<std::decay_t<Fn>> job(std::forward<Fn>(fn), &RunOnUiDetail::startOnUi,
                                            "no application runs the UI thread");
    co_return co_await job;
}

} // namespace Corvane::Platform
