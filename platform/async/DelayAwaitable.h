#pragma once

#include "platform/async/Cancellation.h"

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>

namespace Corvane::Platform {

// A wait of a given length that a token can cut short; see delay().
// Threading: co_await once. State shared with the timer and the cancel callback outlives the
// awaiting coroutine, so whichever fires late finds nothing freed.
class DelayAwaitable {
public:
    DelayAwaitable(std::chrono::milliseconds duration, CancellationToken token);
    // GCC 12 copies an awaiter into the frame before awaiting it; never once it waits.
    DelayAwaitable(const DelayAwaitable& other);
    DelayAwaitable& operator=(const DelayAwaitable&) = delete;
    ~DelayAwaitable();

    bool await_ready();
    bool await_suspend(std::coroutine_handle<> awaiting);
    void await_resume();

    struct State;

private:
    struct Canceller {
        std::shared_ptr<State> state;
        void operator()() const;
    };

    std::chrono::milliseconds m_duration;
    CancellationToken m_token;
    std::shared_ptr<State> m_state;
    std::optional<std::stop_callback<Canceller>> m_onCancel;
};

// co_await delay(500ms, token): goes on after the duration, where ThreadResumer says (the
// awaiting thread when it has an event loop, else a pool thread), or throws OperationCanceled
// as soon as the token is cancelled (at once when it already was). The wait suspends the
// coroutine, never the thread; a duration that is not positive does not suspend.
QCoro::Task<> delay(std::chrono::milliseconds duration, CancellationToken token = {});

} // namespace Corvane::Platform
