#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "types/Base/BroadcastListView.h"
#include "viewmodel/BrowsePageNavigation.h"
#include "viewmodel/NavigationTuple.h"

#include <optional>

namespace Corvane::ViewModel {

// The view model of the radio or the podcast page: besides its page state and reload, it
// builds its page from a list view for the layout style and follows a tapped item.
class ListPageNavigation : public BrowsePageNavigation {
    Q_OBJECT

public:
    using BrowsePageNavigation::BrowsePageNavigation;

    // A flat list in the "List" layout, groups of tiles otherwise.
    virtual void ConstructPageDueLayout(std::shared_ptr<Types::Base::BroadcastListView> listView) = 0;
    // The page to open for the item, or none when the page was rebuilt in place.
    virtual QCoro::Task<std::optional<NavigationTuple>>
    ItemNavigation(std::shared_ptr<Types::Base::BroadcastBaseItem> item, QString resource) = 0;
};

} // namespace Corvane::ViewModel
