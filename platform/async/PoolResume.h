#pragma once

#include <coroutine>

namespace Corvane::Platform {

// Continues a suspended coroutine in a fresh job on QThreadPool::globalInstance(), so a wake-up
// never runs inside the waker's stack (or its locks) and the work stays off the UI thread. Each
// job runs in a resume scope (see ResumeScope), so what the coroutine awaits there can wake it.
//
// Threading: post() from any thread; the coroutine must be suspended and must not be resumed by
// anyone else.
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

} // namespace Corvane::Platform
