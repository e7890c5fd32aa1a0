#pragma once

namespace Corvane::Views {

// Takes the app-wide action lock when it is free and gives it back when the guard dies, so
// every path out of an item handler (an early return, a failed request) frees it. A guard that
// found the lock taken owns nothing and frees nothing. UI thread only, like the lock's takers.
class ActionLockGuard {
public:
    ActionLockGuard();
    ~ActionLockGuard();
    ActionLockGuard(const ActionLockGuard&) = delete;
    ActionLockGuard& operator=(const ActionLockGuard&) = delete;

    // Whether this guard took the lock; a handler whose guard owns nothing does nothing.
    bool owns() const { return m_owns; }

private:
    bool m_owns = false;
};

} // namespace Corvane::Views
