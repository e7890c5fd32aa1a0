/*
 * Compares uids to work out which rows leave and which come in.
 */
#include "viewmodel/recordingtab/LocalListMerge.h"

#include <QSet>

#include <algorithm>

namespace Corvane::ViewModel::RecordingTab {

namespace {

QSet<QString> uidsOf(const LocalItemsModel::Items& items)
{
    QSet<QString> uids;
    uids.reserve(items.size());
    for (const auto& item : items)
        uids.insert(item->file->fileUID);
    return uids;
}

} // namespace

void LocalListMerge::Merge(LocalItemsModel& shown, LocalItemsModel::Items found)
{
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a->file->dateCreated < b->file->dateCreated; });
    const QSet<QString> foundUids = uidsOf(found);
    const QSet<QString> shownUids = uidsOf(shown.ItemList());
    // Goes from the bottom up, so a removal does not shift the rows still to be checked.
    for (int row = static_cast<int>(shown.ItemList().size()) - 1; row >= 0; --row) {
        if (!foundUids.contains(shown.ItemList().at(row)->file->fileUID))
            shown.RemoveAt(row);
    }
    // Oldest first, each at the top: the newest ends up first.
    for (auto& item : found) {
        // With new files from 10:00 and 11:00, the first goes to row 0 and is then pushed to row 1
        // by the second. A new file lands above the rows already shown even if its date is older.
        if (!shownUids.contains(item->file->fileUID))
            shown.Insert(0, std::move(item));
    }
    shown.NumerateTheItems();
}

} // namespace Corvane::ViewModel::RecordingTab
