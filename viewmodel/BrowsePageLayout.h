#pragma once

#include "types/Base/BroadcastListView.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"

#include <QList>

#include <memory>

namespace Corvane::ViewModel {

class PageStateModel;

// The two shapes of a browse page's state: the "List" layout binds ListViewAnswer, the tile
// layouts the grouped server source, and the other of the two is empty.
class BrowsePageLayout {
public:
    using Groups = QList<std::shared_ptr<BroadcastHomeGroupStructure>>;
    using BuildGroups = Groups (*)(const Types::Base::BroadcastListView& listView);

    BrowsePageLayout() = delete;

    // Whether the layout setting is the flat list.
    static bool IsListLayout();
    // InternalListViewData becomes the list; then the list, or the groups built from it, go
    // where the layout style binds, and the other place is emptied when it was set.
    static void Construct(PageStateModel& state, const std::shared_ptr<Types::Base::BroadcastListView>& listView,
                          BuildGroups buildGroups);
    // The bound place is assigned its own value again, so the page re-applies its templates;
    // the other place is emptied when it was set.
    static void ReactivateTemplateSelectors(PageStateModel& state);
    // ListViewAnswer and the grouped server source both none.
    static void NullableSource(PageStateModel& state);
};

} // namespace Corvane::ViewModel
