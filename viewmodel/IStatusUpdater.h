#pragma once

#include "common/ControllerStates.h"
#include "types/LivingItems/ControllerStatus.h"

#include <memory>

namespace Corvane::ViewModel {

// Where the modules hand a controller status for the screen: the history of running
// controllers, the playback units and the lists. The status updater view model implements it.
//
// Threading: called on the UI thread.
class IStatusUpdater {
public:
    virtual ~IStatusUpdater() = default;

    virtual void Update(std::shared_ptr<Types::LivingItems::ControllerStatus> controllerStatus,
                        Common::UpdateType updateType) = 0;
};

} // namespace Corvane::ViewModel
