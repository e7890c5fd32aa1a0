/*
 * Records at construction whether it took the lock, so with nested guards only the outermost one
 * unlocks.
 */
#include "views/pages/ActionLockGuard.h"

#include "common/ActionLocker.h"

namespace Corvane::Views {

ActionLockGuard::ActionLockGuard()
{
    auto& locker = Common::ActionLocker::Instance();
    if (locker.ActionsAreLocked())
        return;
    locker.LockActions();
    m_owns = true;
}

ActionLockGuard::~ActionLockGuard()
{
    if (m_owns)
        Common::ActionLocker::Instance().UnlockActions();
}

} // namespace Corvane::Views
