#pragma once

#include <coroutine>

namespace Corvane::Controller::Stream {

// Continues a suspended coroutine in a fresh pool job, so a wake-up never runs inside the
// waker's stack (or its locks) and reading stays off the UI thread.
class PoolResume {
public:
    static void post(std::coroutine_handle<> handle);

    // co_await PoolResume::ensure(): goes on at once on a pool thread, else moves to the pool.
    class Awaiter {
    public:
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> handle) const { post(handle); }
        void await_resume() const noexcept {}
    };
    static Awaiter ensure() { return {}; }
};

} // namespace Corvane::Controller::Stream
