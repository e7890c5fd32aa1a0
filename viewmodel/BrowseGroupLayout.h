#pragma once

#include "types/Base/BroadcastListView.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"

#include <QList>

#include <memory>

namespace Corvane::ViewModel {

// The groups of tiles a browse list shows in the tile layouts. Uses no state.
class BrowseGroupLayout {
public:
    using Groups = QList<std::shared_ptr<BroadcastHomeGroupStructure>>;
    using IsTile = bool (*)(const Types::Base::BroadcastBaseItem& item);

    BrowseGroupLayout() = delete;

    // Consecutive tiles form an untitled group without a header; every other item becomes a
    // group of its own with its text as title, itself as header and no tiles. Then the header
    // types are set. A missing or empty list gives no groups.
    static Groups Construct(const Types::Base::BroadcastListView& listView, IsTile isTile);
    // In order, each group's header by its place and the header before it: a group without a
    // header gets a new empty one with an empty space; the first header a line below; the
    // last a line above when it follows an empty space, none otherwise; one in between both
    // lines after an empty space, a line below otherwise.
    static Groups SetGroupTypes(Groups groups);
    // All items in one untitled group without a header; none for a missing or empty list.
    static Groups SingleGroup(const Types::Base::BroadcastListView& listView);
};

} // namespace Corvane::ViewModel
