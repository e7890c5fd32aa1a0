#pragma once

#include "viewmodel/menus/MenuSources.h"
#include "viewmodel/ports/MenuEntry.h"

#include <QList>

#include <optional>

namespace Corvane::ViewModel {

// The dashboard's menus: stations (navigate, listen, record, tile) and podcasts (all episodes, listen, tile), none for
// small tiles. None for an item of another kind (no menu); an empty list when the kind has no entry.
class MenuFlyoutDashboardPageFactory {
public:
    std::optional<QList<Ports::MenuEntry>>
    CreateMenuForDashboardPage(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item,
                               const MenuSources& sources) const;
};

} // namespace Corvane::ViewModel
