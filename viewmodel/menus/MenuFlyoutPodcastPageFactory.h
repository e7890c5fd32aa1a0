#pragma once

#include "viewmodel/menus/MenuSources.h"
#include "viewmodel/ports/MenuEntry.h"

#include <QList>

#include <optional>

namespace Corvane::ViewModel {

// The podcast page's menus: podcasts (all episodes, listen by the running controllers, favour, tile; a small tile only
// the home pin) and labels (home pin). None for an item of another kind (no menu); an empty list when the kind has no
// entry.
class MenuFlyoutPodcastPageFactory {
public:
    std::optional<QList<Ports::MenuEntry>>
    CreateMenuForPodcastPage(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item,
                             const MenuSources& sources) const;
};

} // namespace Corvane::ViewModel
