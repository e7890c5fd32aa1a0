#pragma once

#include "types/LivingItems/ControllerStatus.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace Corvane::ViewModel {

// What a menu builder reads besides the item, taken once when the menu is asked for: the
// status updater's history list, the statuses of the running controllers (the podcast page
// matches its podcasts against these) and whether a launcher tile exists for an id.
struct MenuSources {
    using Statuses = QList<std::shared_ptr<Types::LivingItems::ControllerStatus>>;

    Statuses history;
    Statuses running;
    std::function<bool(const QString& tileId)> isTilePinned;
};

} // namespace Corvane::ViewModel
