/*
 * Presents the saved files to the view as a flat list, one role per shown value. Rows come and go
 * through Insert and RemoveAt, which announce each change to attached views, and NumerateTheItems
 * afterwards renews the positions that those changes made stale. Every item put in must be
 * non-null and have its file data, because data() reads both without a check.
 */
#include "viewmodel/recordingtab/LocalItemsModel.h"

#include "api/broadcast/BroadcastHelper.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"

namespace Corvane::ViewModel::RecordingTab {

LocalItemsModel::LocalItemsModel(QObject* parent) : QAbstractListModel(parent) {}

// row may run from 0 to the current size, where the size appends. The list may change only between
// the begin and end calls, or attached views lose track of their rows.
void LocalItemsModel::Insert(int row, Item item)
{
    beginInsertRows({}, row, row);
    items.insert(row, std::move(item));
    endInsertRows();
    Q_EMIT countChanged();
}

void LocalItemsModel::RemoveAt(int row)
{
    beginRemoveRows({}, row, row);
    items.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
}

void LocalItemsModel::NumerateTheItems()
{
    // An empty list has no first and last index to report a change for.
    if (items.isEmpty())
        return;
    Api::Broadcast::BroadcastHelper::NumerateTheItems(items);
    // Only the position role is named, so views need not read the other values again.
    Q_EMIT dataChanged(index(0), index(static_cast<int>(items.size()) - 1), {PositionRole});
}

int LocalItemsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(items.size());
}

QVariant LocalItemsModel::data(const QModelIndex& index, int role) const
{
    // Answers a stale or foreign index with an empty value instead of reading outside the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Item& item = items.at(index.row());
    const auto& file = *item->file;
    switch (role) {
    // The list-item commands take the base record.
    case RecordRole: return QVariant::fromValue(std::static_pointer_cast<Types::Base::BroadcastBaseItem>(item));
    case FileUidRole: return file.fileUID;
    case Qt::DisplayRole:
    case DisplayNameRole: return file.displayName;
    case FileLengthRole: return file.fileLength;
    case DateCreatedRole: return file.dateCreatedStringFormat;
    case ResourceRole: return file.fileTakenFromResource;
    case CoverRole: return file.cover;
    case MediaTypeRole: return file.mediaType;
    case StreamTypeRole: return file.streamDisplayType;
    case PositionRole: return static_cast<int>(item->itemPositionInArray);
    default: return {};
    }
}

QHash<int, QByteArray> LocalItemsModel::roleNames() const
{
    return {{RecordRole, "record"},         {FileUidRole, "fileUid"},         {DisplayNameRole, "displayName"},
            {FileLengthRole, "fileLength"}, {DateCreatedRole, "dateCreated"}, {ResourceRole, "resource"},
            {CoverRole, "cover"},           {MediaTypeRole, "mediaType"},     {StreamTypeRole, "streamType"},
            {PositionRole, "position"}};
}

} // namespace Corvane::ViewModel::RecordingTab
