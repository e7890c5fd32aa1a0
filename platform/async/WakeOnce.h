#pragma once

#include "platform/async/ThreadResumer.h"

#include <coroutine>
#include <mutex>

namespace Corvane::Platform {

// The one wake-up of a suspended coroutine that several parties race to deliver: its work
// finishing, a cancellation, a time-out. The first to claim() owns the outcome; it stores it and
// then calls wake(). The others' claim() fails and they drop what they have.
//
// Threading: any thread. The coroutine is resumed once, never from inside its own
// await_suspend, and where ThreadResumer says for the thread that called suspend().
class WakeOnce {
public:
    // Where wake() is called from. A timer thread must stay free for the other timers, so a
    // coroutine without an event loop of its own goes on on the thread pool instead.
    enum class From { AnyThread, TimerThread };

    bool claim();
    bool claimed() const;
    // Resumes the coroutine, or, when it has not suspended yet, makes suspend() return false.
    void wake(From from = From::AnyThread);
    // Call last in await_suspend, once everything that may claim is in place; false when the
    // outcome is already there and the coroutine goes on at once.
    bool suspend(std::coroutine_handle<> awaiting);

private:
    mutable std::mutex m_mutex;
    bool m_claimed = false;
    bool m_woken = false;
    std::coroutine_handle<> m_awaiting;
    ThreadResumer m_resumer;
};

} // namespace Corvane::Platform
