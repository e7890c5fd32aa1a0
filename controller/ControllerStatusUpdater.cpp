/*
 * Passes controller news on to whoever subscribed, raising one event per kind of news and keeping
 * no state besides the subscriptions.
 */
#include "controller/ControllerStatusUpdater.h"

namespace Corvane::Controller {

ControllerStatusUpdater& ControllerStatusUpdater::Instance()
{
    static ControllerStatusUpdater instance;
    return instance;
}

// Subscribers get the sender's own status object, not a copy, so one that needs the values after
// its handler returns must copy them.
void ControllerStatusUpdater::UpdateControllerStatus(
    const std::shared_ptr<Types::LivingItems::ControllerStatus>& controllerStatus, Common::UpdateType updateType)
{
    OnControllerStatusWasChanged.raise(controllerStatus, updateType);
}

void ControllerStatusUpdater::NotifyAboutNewFileCreated(Common::ControllerType controllerType, bool updateOngoing)
{
    OnControllerRequiresAboutNewFile.raise(controllerType, updateOngoing);
}

void ControllerStatusUpdater::NotifyAboutRefreshNeeded(Common::ControllerType controllerType)
{
    OnControllerRequiresAboutRefreshNeeded.raise(controllerType);
}

} // namespace Corvane::Controller
