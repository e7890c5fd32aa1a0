/*
 * Flattens groups and their items into one list of header and tile rows. The rows in m_rows hold
 * only positions; data reads titles and cells from the group and item models at the time of the
 * call, so the positions must always match those models. For that reason a reshape of either leads
 * to rebuild, which makes all rows anew and then renews the item connections. The group
 * connections change only in setGroups.
 */
#include "views/controls/TileRowsModel.h"

#include "viewmodel/BroadcastItemsModel.h"
#include "viewmodel/GroupsModel.h"

#include <QVariantMap>

namespace Corvane::Views {

using ViewModel::BroadcastItemsModel;
using ViewModel::GroupsModel;

TileRowsModel::TileRowsModel(QObject* parent) : QAbstractListModel(parent) {}

TileRowsModel::~TileRowsModel()
{
    // The QObject base would drop these connections only after m_rows and the other members are
    // destroyed; cutting them here keeps a late signal from running rebuild on dead members.
    for (const auto& connection : m_groupWatch)
        disconnect(connection);
    for (const auto& connection : m_itemWatch)
        disconnect(connection);
}

void TileRowsModel::setGroups(GroupsModel* groups)
{
    if (groups == m_groups)
        return;
    for (const auto& connection : m_groupWatch)
        disconnect(connection);
    m_groupWatch.clear();
    // The QPointer already reads null when destroyed is emitted, so the rebuild started by that
    // signal finds no groups.
    m_groups = groups;
    if (groups) {
        rebuildOnReshape(groups, m_groupWatch);
        // A changed title can add or remove a header row, which shifts all rows after it, so a
        // data change here takes a full rebuild.
        m_groupWatch.push_back(connect(groups, &QAbstractItemModel::dataChanged, this, [this] { rebuild(); }));
        // Gone before the grid: no rows, and no item model to read.
        m_groupWatch.push_back(connect(groups, &QObject::destroyed, this, [this] { rebuild(); }));
    }
    rebuild();
    Q_EMIT groupsChanged();
}

void TileRowsModel::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    // The effective count decides: going from 0 to 1 columns keeps rows of one and needs no reset,
    // though the property still signals.
    const int before = perRow();
    m_columns = columns;
    if (perRow() != before)
        rebuild();
    Q_EMIT columnsChanged();
}

void TileRowsModel::rebuild()
{
    // Views must not read rows while they are being replaced, so everything up to endResetModel
    // stays inside the reset.
    beginResetModel();
    m_rows.clear();
    m_itemCount = 0;
    const int groupCount = m_groups ? m_groups->rowCount() : 0;
    for (int group = 0; group < groupCount; ++group) {
        const QModelIndex index = m_groups->index(group);
        if (!m_groups->data(index, GroupsModel::TitleRole).toString().isEmpty())
            m_rows.push_back({group, -1, 0, false, m_itemCount});
        const BroadcastItemsModel* items = m_groups->ItemsOf(group);
        const int count = items ? items->rowCount() : 0;
        // Seven items at three to a row give rows starting at 0, 3 and 6 with 3, 3 and 1 items.
        for (int first = 0; first < count; first += perRow())
            m_rows.push_back({group, first, std::min(perRow(), count - first), false, m_itemCount});
        m_itemCount += count;
        // A group with neither title nor items adds no row, so the last row may belong to an
        // earlier group. A titled group without items marks its header.
        if (!m_rows.empty() && m_rows.back().group == group)
            m_rows.back().lastOfGroup = true;
    }
    // The groups may now hold other item models, so the item connections are renewed on each
    // rebuild.
    watchItems();
    endResetModel();
    Q_EMIT countChanged();
}

// A header row, a row of three and a row of one start at entries 0, 1 and 4. To keep the place
// across a column change, take the entry before it and pass it to rowOfEntry after it: at four
// columns, entry 4 is in row 1.
int TileRowsModel::entryOfRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return -1;
    int entry = 0;
    for (int at = 0; at < row; ++at)
        entry += m_rows[static_cast<size_t>(at)].first < 0 ? 1 : m_rows[static_cast<size_t>(at)].count;
    return entry;
}

int TileRowsModel::rowOfEntry(int entry) const
{
    if (entry < 0)
        return -1;
    int first = 0;
    for (size_t at = 0; at < m_rows.size(); ++at) {
        const int size = m_rows[at].first < 0 ? 1 : m_rows[at].count;
        if (entry < first + size)
            return static_cast<int>(at);
        first += size;
    }
    return -1;
}

// Tile rows are in ascending item order, so the first one that ends past the item holds it. With
// groups of 4 and 2 items at three columns, the rows end at 3, 4 and 6, and item 5 is in the last.
// Headers hold no item and are skipped.
int TileRowsModel::rowOfItem(int item) const
{
    if (item < 0)
        return -1;
    for (size_t at = 0; at < m_rows.size(); ++at) {
        const Row& row = m_rows[at];
        if (row.first >= 0 && item < row.itemsBefore + row.first + row.count)
            return static_cast<int>(at);
    }
    return -1;
}

// The caller passes the list that keeps the connections, so those of the items can be dropped
// without touching those of the groups.
void TileRowsModel::rebuildOnReshape(QAbstractItemModel* model, std::vector<QMetaObject::Connection>& watch)
{
    const auto changed = [this] { rebuild(); };
    watch.push_back(connect(model, &QAbstractItemModel::modelReset, this, changed));
    watch.push_back(connect(model, &QAbstractItemModel::rowsInserted, this, changed));
    watch.push_back(connect(model, &QAbstractItemModel::rowsRemoved, this, changed));
    watch.push_back(connect(model, &QAbstractItemModel::rowsMoved, this, changed));
    watch.push_back(connect(model, &QAbstractItemModel::layoutChanged, this, changed));
}

void TileRowsModel::watchItems()
{
    for (const auto& connection : m_itemWatch)
        disconnect(connection);
    m_itemWatch.clear();
    const int groupCount = m_groups ? m_groups->rowCount() : 0;
    for (int group = 0; group < groupCount; ++group) {
        BroadcastItemsModel* items = m_groups->ItemsOf(group);
        if (!items)
            continue;
        rebuildOnReshape(items, m_itemWatch);
        // The captured group position stays right because any reshape of the groups rebuilds and
        // connects again.
        m_itemWatch.push_back(connect(items, &QAbstractItemModel::dataChanged, this,
                                      [this, group](const QModelIndex& from, const QModelIndex& to) {
                                          itemsChanged(group, from.row(), to.row());
                                      }));
    }
}

void TileRowsModel::itemsChanged(int group, int firstItem, int lastItem)
{
    for (size_t at = 0; at < m_rows.size(); ++at) {
        const Row& row = m_rows[at];
        // Keeps the tile rows that overlap the changed range: items 2 to 3 at three columns touch
        // both the row of 0 to 2 and the row of 3 to 5.
        if (row.group != group || row.first < 0 || row.first > lastItem || row.first + row.count <= firstItem)
            continue;
        const QModelIndex changed = index(static_cast<int>(at));
        Q_EMIT dataChanged(changed, changed, {CellsRole});
    }
}

// Builds the maps afresh on each call, so a view sees current item data once dataChanged makes it
// read again.
QVariantList TileRowsModel::cells(const Row& row) const
{
    QVariantList cells;
    const BroadcastItemsModel* items = m_groups ? m_groups->ItemsOf(row.group) : nullptr;
    if (!items)
        return cells;
    const QHash<int, QByteArray> roles = items->roleNames();
    cells.reserve(row.count);
    for (int item = row.first; item < row.first + row.count; ++item) {
        const QModelIndex index = items->index(item);
        QVariantMap cell;
        for (auto role = roles.cbegin(); role != roles.cend(); ++role)
            cell.insert(QString::fromLatin1(role.value()), items->data(index, role.key()));
        cells.push_back(cell);
    }
    return cells;
}

int TileRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant TileRowsModel::data(const QModelIndex& index, int role) const
{
    // The check bounds the row before m_rows is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_groups)
        return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    const QModelIndex group = m_groups->index(row.group);
    switch (role) {
    case HeaderRole: return row.first < 0;
    case TitleRole: return m_groups->data(group, GroupsModel::TitleRole);
    case HeaderItemRole: return m_groups->data(group, GroupsModel::HeaderItemRole);
    case CellsRole: return row.first < 0 ? QVariantList() : cells(row);
    case LastOfGroupRole: return row.lastOfGroup;
    case FirstItemRole: return row.first < 0 ? -1 : row.itemsBefore + row.first;
    default: return {};
    }
}

QHash<int, QByteArray> TileRowsModel::roleNames() const
{
    return {{HeaderRole, "header"},
            {TitleRole, "title"},
            {HeaderItemRole, "headerItem"},
            {CellsRole, "cells"},
            {LastOfGroupRole, "lastOfGroup"},
            {FirstItemRole, "firstItem"}};
}

} // namespace Corvane::Views
