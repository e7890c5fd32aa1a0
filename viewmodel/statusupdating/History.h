#pragma once

#include "types/LivingItems/ControllerStatus.h"

#include <QList>

#include <memory>

namespace Corvane::ViewModel::StatusUpdating {

// The last known status of each running controller, one per controller id, oldest first; the
// entries are the screen's own copies. UI thread only.
using History = QList<std::shared_ptr<Types::LivingItems::ControllerStatus>>;

} // namespace Corvane::ViewModel::StatusUpdating
