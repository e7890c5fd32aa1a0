#pragma once

#include "platform/async/ThreadResumer.h"

#include <coroutine>
#include <deque>
#include <mutex>

namespace Corvane::Platform {

// A one-slot asynchronous lock: `auto guard = co_await gate.lock();` suspends the coroutine
// (never the thread) until the slot is free, and the guard frees it when it goes out of scope.
// Waiters get the slot in the order they asked for it; a release hands it straight to the
// first waiter, so a newcomer cannot overtake.
//
// Threading: lock and release from any thread. A waiter continues on its own thread when that
// thread has an event loop, otherwise on the releasing thread or in its resume scope (see
// ThreadResumer). The gate must outlive its guards and waiters, and a waiting coroutine must not
// be destroyed.
class AsyncGate {
public:
    // Holds the slot until it is destroyed or released; movable.
    class Guard {
    public:
        Guard() = default;
        Guard(Guard&& other) noexcept;
        Guard& operator=(Guard&& other) noexcept;
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard();

        void release();
        bool ownsSlot() const { return m_gate != nullptr; }

    private:
        friend class AsyncGate;
        explicit Guard(AsyncGate* gate) : m_gate(gate) {}
        AsyncGate* m_gate = nullptr;
    };

    class LockAwaiter {
    public:
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> awaiting);
        Guard await_resume() const noexcept { return Guard(m_gate); }

    private:
        friend class AsyncGate;
        explicit LockAwaiter(AsyncGate* gate) : m_gate(gate) {}
        AsyncGate* m_gate;
        std::coroutine_handle<> m_awaiting;
        ThreadResumer m_resumer;
    };

    AsyncGate() = default;
    AsyncGate(const AsyncGate&) = delete;
    AsyncGate& operator=(const AsyncGate&) = delete;

    [[nodiscard]] LockAwaiter lock() { return LockAwaiter(this); }

private:
    void release();

    std::mutex m_mutex;
    bool m_held = false;
    std::deque<LockAwaiter*> m_waiters;
};

} // namespace Corvane::Platform
