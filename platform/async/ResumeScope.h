#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace Corvane::Platform {

// Holds wake-ups of coroutines that live on a thread without an event loop.
//
// A QCoro::Task registers its awaiting parent only after the child has suspended, so a child
// woken by another thread could finish before its parent registers and the parent would never
// resume. While a thread runs one of our entry points (a pool job, a timer tick, fireAndForget)
// it has an open scope: wake-ups of the coroutines it suspended wait in the scope and run on that
// thread once the entry point has returned, when every parent has registered. After the scope
// closes, a wake-up runs on the waking thread.
//
// Threading: run() and runSoon() act on the calling thread's scope; defer() may be called from
// any thread.
class ResumeScope {
public:
    // Runs entry inside the calling thread's scope, opening one when none is open. An exception
    // from entry is logged.
    static void run(const std::function<void()>& entry);
    // Runs work on the calling thread: after the open scope's current work, or in a new scope.
    // Queuing instead of nesting keeps chains of wake-ups from growing the stack.
    static void runSoon(std::function<void()> work);
    // The scope open on the calling thread, null when there is none.
    static std::shared_ptr<ResumeScope> active();

    // Queues work for the scope's own thread; false once the scope has closed.
    bool defer(std::function<void()> work);

private:
    void drain();

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_pending;
    bool m_closed = false;
};

} // namespace Corvane::Platform
