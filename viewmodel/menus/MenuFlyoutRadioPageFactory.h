#pragma once

#include "viewmodel/menus/MenuSources.h"
#include "viewmodel/ports/MenuEntry.h"

#include <QList>

#include <optional>

namespace Corvane::ViewModel {

// The radio page's menus: stations (navigate, listen, favour, record, tile; a small tile only the home pin), pinned
// items (unpin only) and labels (home pin). None for an item of another kind (no menu); an empty list when the kind has
// no entry.
class MenuFlyoutRadioPageFactory {
public:
    std::optional<QList<Ports::MenuEntry>>
    CreateMenuForRadioPage(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item,
                           const MenuSources& sources) const;
};

} // namespace Corvane::ViewModel
