/*
 * Brings a local file's status up to date from the first history entry with the same controller
 * id, if there is one.
 */
#include "viewmodel/statusupdating/LocalStatusUpdater.h"

#include "viewmodel/statusupdating/StatusCopy.h"

namespace Corvane::ViewModel::StatusUpdating {

void LocalStatusUpdater::UpdateLocalSingleView(const History& history,
                                               Types::LivingItems::ControllerStatus& status) const
{
    StatusCopy::UpdateFromHistory(history, status);
}

} // namespace Corvane::ViewModel::StatusUpdating
