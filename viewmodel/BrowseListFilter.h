#pragma once

#include "types/Base/BroadcastListView.h"

namespace Corvane::ViewModel {

// Items without a target cannot be opened; the lists that drop them use this.
class BrowseListFilter {
public:
    BrowseListFilter() = delete;

    // The list's items become those whose navigationURL is not none, in their order.
    static void KeepLinkedItems(Types::Base::BroadcastListView& listView);
};

} // namespace Corvane::ViewModel
