#pragma once

#include "viewmodel/statusupdating/History.h"

namespace Corvane::ViewModel::StatusUpdating {

// The status of the local file on the single local file page. Stateless. UI thread only.
class LocalStatusUpdater {
public:
    void UpdateLocalSingleView(const History& history, Types::LivingItems::ControllerStatus& status) const;
};

} // namespace Corvane::ViewModel::StatusUpdating
