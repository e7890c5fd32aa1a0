/*
 * Runs the app-wide lock flag: the first call of Instance builds it unlocked, and later calls
 * share that object.
 */
#include "common/ActionLocker.h"

namespace Corvane::Common {

ActionLocker& ActionLocker::Instance()
{
    static ActionLocker instance;
    return instance;
}

void ActionLocker::LockActions() { m_actionsAreLocked.store(true); }

void ActionLocker::UnlockActions() { m_actionsAreLocked.store(false); }

bool ActionLocker::ActionsAreLocked() const { return m_actionsAreLocked.load(); }

} // namespace Corvane::Common
