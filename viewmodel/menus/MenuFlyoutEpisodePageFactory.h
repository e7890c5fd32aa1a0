#pragma once

#include "viewmodel/menus/MenuSources.h"
#include "viewmodel/ports/MenuEntry.h"

#include <QList>

#include <optional>

namespace Corvane::ViewModel {

// The episode page's menus: an episode's download start or stop, nothing while it is tagged.
// None for an item of another kind (no menu); an empty list when the kind has no entry.
class MenuFlyoutEpisodePageFactory {
public:
    std::optional<QList<Ports::MenuEntry>>
    CreateMenuForPodcastPage(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item,
                             const MenuSources& sources) const;
};

} // namespace Corvane::ViewModel
