/*
 * Drops the entries of a browse list that lead nowhere, by building a second list and setting it
 * in place of the first.
 */
#include "viewmodel/BrowseListFilter.h"

namespace Corvane::ViewModel {

void BrowseListFilter::KeepLinkedItems(Types::Base::BroadcastListView& listView)
{
    if (!listView.Data())
        return;
    QList<std::shared_ptr<Types::Base::BroadcastBaseItem>> linked;
    linked.reserve(listView.Data()->size());
    for (const auto& item : *listView.Data()) {
        if (item && !item->navigationURL.isNull())
            linked << item;
    }
    listView.setData(linked);
}

} // namespace Corvane::ViewModel
