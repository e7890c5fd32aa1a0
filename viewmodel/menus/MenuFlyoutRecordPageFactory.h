#pragma once

#include "viewmodel/menus/MenuSources.h"
#include "viewmodel/ports/MenuEntry.h"

#include <QList>

#include <optional>

namespace Corvane::ViewModel {

// The recordings page's menus: saved files (play or stop, delete, open the folder) and the stations being recorded
// (navigate, listen, record). None for an item of another kind (no menu); an empty list when the kind has no entry.
class MenuFlyoutRecordPageFactory {
public:
    std::optional<QList<Ports::MenuEntry>>
    CreateMenuForRecordPage(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item,
                            const MenuSources& sources) const;
};

} // namespace Corvane::ViewModel
