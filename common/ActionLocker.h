#pragma once

#include <atomic>

namespace Corvane::Common {

// One app-wide flag that keeps a list item from being handled while another one is.
// Check and set are separate steps on purpose: the handlers run on the UI thread,
// and the flag only has to span one handler.
class ActionLocker final {
public:
    static ActionLocker& Instance();

    ActionLocker(const ActionLocker&) = delete;
    ActionLocker& operator=(const ActionLocker&) = delete;

    void LockActions();
    // Clears the flag however many locks came before.
    void UnlockActions();
    bool ActionsAreLocked() const;

private:
    ActionLocker() = default;

    std::atomic<bool> m_actionsAreLocked{false};
};

} // namespace Corvane::Common
