#pragma once

#include <QCoroTask>

#include <memory>

namespace Corvane::Platform {

// Counts work that goes on after whoever started it moved on (a song being tagged), so that
// a stop can wait for it: each job holds a Hold while it runs, and `co_await drained()`
// goes on once no Hold is left (at once when none is).
//
// Threading: any thread. The waiter goes on where ThreadResumer says for its thread.
class WorkCounter {
public:
    struct State;

    class Hold {
    public:
        explicit Hold(std::shared_ptr<State> state);
        Hold(Hold&& other) noexcept = default;
        Hold& operator=(Hold&&) = delete;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        void release();
        std::shared_ptr<State> m_state;
    };

    WorkCounter();

    Hold hold();
    QCoro::Task<> drained();

private:
    std::shared_ptr<State> m_state;
};

} // namespace Corvane::Platform
