#pragma once

#include "common/ControllerStates.h"
#include "common/ItemKinds.h"
#include "platform/core/Event.h"
#include "types/LivingItems/ControllerStatus.h"

#include <memory>

namespace Corvane::Controller {

// The process-wide hub through which controller status changes, new recorded files and
// refresh requests reach the user interface.
//
// Threading: raises on the caller's thread, synchronously; subscribers that touch the UI move
// there themselves.
class ControllerStatusUpdater {
public:
    using ControllerStatusWasChanged =
        Platform::Event<std::shared_ptr<Types::LivingItems::ControllerStatus>, Common::UpdateType>;
    using ControllerRequiresAboutNewFile = Platform::Event<Common::ControllerType, bool>;
    using ControllerRequiresAboutRefreshNeeded = Platform::Event<Common::ControllerType>;

    static ControllerStatusUpdater& Instance();

    ControllerStatusWasChanged OnControllerStatusWasChanged;
    ControllerRequiresAboutNewFile OnControllerRequiresAboutNewFile;
    ControllerRequiresAboutRefreshNeeded OnControllerRequiresAboutRefreshNeeded;

    void UpdateControllerStatus(const std::shared_ptr<Types::LivingItems::ControllerStatus>& controllerStatus,
                                Common::UpdateType updateType);
    void NotifyAboutNewFileCreated(Common::ControllerType controllerType, bool updateOngoing);
    void NotifyAboutRefreshNeeded(Common::ControllerType controllerType);

private:
    ControllerStatusUpdater() = default;
};

} // namespace Corvane::Controller
