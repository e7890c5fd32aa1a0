/*
 * Shows a flat list of shared records to views and turns a record's change notices into
 * dataChanged for its rows. SetItems swaps the whole list inside a model reset and renews the
 * subscriptions through watch(). The records are not copied, so data() reads their present state.
 */
#include "viewmodel/BroadcastItemsModel.h"

namespace Corvane::ViewModel {

BroadcastItemsModel::BroadcastItemsModel(QObject* parent) : QAbstractListModel(parent) {}

void BroadcastItemsModel::SetItems(Items newItems)
{
    // Compared before the old list is replaced; the signal waits until the reset is over, so
    // listeners see the new count.
    const bool countChanges = newItems.size() != items.size();
    beginResetModel();
    // The old handlers go before the records they are attached to may be released.
    itemNotices.clear();
    items = std::move(newItems);
    itemNotices.reserve(static_cast<size_t>(items.size()));
    for (int row = 0; row < items.size(); ++row)
        watch(row);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void BroadcastItemsModel::watch(int row)
{
    const auto& item = items.at(row);
    // One handler per record: it changes every row that lists the record.
    if (!item || items.indexOf(item) < row)
        return;
    const Types::Base::BroadcastBaseItem* record = item.get();
    // The raw pointer serves only for comparison; a shared pointer here would make the record's
    // own handler keep it alive.
    itemNotices.push_back(item->PropertyChanged.subscribe([this, record](const QString& name) {
        // For other property names this stays empty, which Qt takes to mean that every role may
        // have changed.
        QList<int> roles;
        if (name == QLatin1String("IsFavorite"))
            roles << IsFavoriteRole;
        else if (name == QLatin1String("IsPinned"))
            roles << IsPinnedRole;
        // A record listed twice changes in both rows.
        for (int at = 0; at < items.size(); ++at) {
            if (items.at(at).get() == record)
                Q_EMIT dataChanged(index(at), index(at), roles);
        }
    }));
}

int BroadcastItemsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(items.size());
}

QVariant BroadcastItemsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& item = items.at(index.row());
    // A null record keeps its row but has no data.
    if (!item)
        return {};
    switch (role) {
    case RecordRole: return QVariant::fromValue(item);
    case KindRole: return item->TYPE;
    case ItemIdRole: return item->itemID;
    case Qt::DisplayRole:
    case TextRole: return item->text;
    case NavigationUrlRole: return item->navigationURL;
    case IsFavoriteRole: return item->IsFavorite();
    case IsPinnedRole: return item->IsPinned();
    case HeaderTypeRole: return static_cast<int>(item->headerGroupType);
    default: return {};
    }
}

// Qt::DisplayRole is answered in data() but gets no name here, so QML reads the text as "text".
QHash<int, QByteArray> BroadcastItemsModel::roleNames() const
{
    return {{RecordRole, "record"},
            {KindRole, "kind"},
            {ItemIdRole, "itemId"},
            {TextRole, "text"},
            {NavigationUrlRole, "navigationUrl"},
            {IsFavoriteRole, "isFavorite"},
            {IsPinnedRole, "isPinned"},
            {HeaderTypeRole, "headerType"}};
}

} // namespace Corvane::ViewModel
