#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/ThreadResumer.h"

#include <coroutine>
#include <deque>
#include <mutex>
#include <optional>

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
//
// Cancellation: `co_await gate.lock(token)` leaves the queue and throws OperationCanceled when
// the token is cancelled while waiting (at once when it already was); the others keep their
// order. A waiter that the slot was handed to before the cancel got there keeps the slot.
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
        // GCC 12 copies an awaiter into the frame before awaiting it; never once it waits.
        LockAwaiter(const LockAwaiter& other) : m_gate(other.m_gate), m_token(other.m_token) {}
        LockAwaiter& operator=(const LockAwaiter&) = delete;

        bool await_ready();
        bool await_suspend(std::coroutine_handle<> awaiting);
        Guard await_resume();

    private:
        friend class AsyncGate;
        // Guarded by the gate's mutex once the awaiter is known to the cancel callback.
        enum class Phase { Asking, Queued, Granted, Cancelled };
        struct Canceller {
            LockAwaiter* awaiter;
            void operator()() const;
        };

        LockAwaiter(AsyncGate* gate, CancellationToken token) : m_gate(gate), m_token(std::move(token)) {}
        AsyncGate* m_gate;
        CancellationToken m_token;
        Phase m_phase = Phase::Asking;
        std::coroutine_handle<> m_awaiting;
        ThreadResumer m_resumer;
        std::optional<std::stop_callback<Canceller>> m_onCancel;
    };

    AsyncGate() = default;
    AsyncGate(const AsyncGate&) = delete;
    AsyncGate& operator=(const AsyncGate&) = delete;

    [[nodiscard]] LockAwaiter lock() { return LockAwaiter(this, {}); }
    [[nodiscard]] LockAwaiter lock(CancellationToken token) { return LockAwaiter(this, std::move(token)); }

private:
    void release();

    std::mutex m_mutex;
    bool m_held = false;
    std::deque<LockAwaiter*> m_waiters;
};

} // namespace Corvane::Platform
