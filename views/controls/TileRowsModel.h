#pragma once

#include "viewmodel/GroupsModel.h"

#include <QAbstractListModel>
#include <QMetaObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace Corvane::Views {

// The groups of a tile page as the rows of one list view, so that the view makes only the rows
// it shows: per group a header row (when the group has a title), then its items `columns` to a
// row (a count below 1 still makes rows of one). A tile row's "cells" are its items, each a map
// of the item model's roles by name ("record", "text", "kind", …). A change of an item's data
// changes the cells of its row; any other change of the groups or their items rebuilds the rows.
// UI thread only.
class TileRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Corvane::ViewModel::GroupsModel* groups READ groups WRITE setGroups NOTIFY groupsChanged FINAL)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged FINAL)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
    // The items of all groups together.
    Q_PROPERTY(int itemCount READ itemCount NOTIFY countChanged FINAL)

public:
    enum Role {
        HeaderRole = Qt::UserRole + 1,
        TitleRole,
        HeaderItemRole,
        CellsRole,
        LastOfGroupRole,
        // A tile row's first item counted over all groups; -1 for a header row.
        FirstItemRole,
    };
    Q_ENUM(Role)

    explicit TileRowsModel(QObject* parent = nullptr);
    ~TileRowsModel() override;

    ViewModel::GroupsModel* groups() const { return m_groups; }
    void setGroups(ViewModel::GroupsModel* groups);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    int itemCount() const { return m_itemCount; }

    // A place in the grid that outlasts a new column count: the entries of all groups in order,
    // each header one entry and each item one. The entry that starts a row, and the row that
    // holds an entry (-1 outside the rows).
    Q_INVOKABLE int entryOfRow(int row) const;
    Q_INVOKABLE int rowOfEntry(int entry) const;
    // The tile row that holds an item counted over all groups; -1 outside them.
    Q_INVOKABLE int rowOfItem(int item) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void groupsChanged();
    void columnsChanged();
    void countChanged();

private:
    struct Row {
        int group = 0;
        // The first item of a tile row; -1 for a header row.
        int first = -1;
        int count = 0;
        bool lastOfGroup = false;
        // The items of the groups before this row's.
        int itemsBefore = 0;
    };

    int perRow() const { return m_columns < 1 ? 1 : m_columns; }
    void rebuild();
    // Rebuilds whenever the model's rows come, go, move or are reset.
    void rebuildOnReshape(QAbstractItemModel* model, std::vector<QMetaObject::Connection>& watch);
    void watchItems();
    void itemsChanged(int group, int firstItem, int lastItem);
    QVariantList cells(const Row& row) const;

    QPointer<ViewModel::GroupsModel> m_groups;
    int m_columns = 3;
    int m_itemCount = 0;
    std::vector<Row> m_rows;
    std::vector<QMetaObject::Connection> m_groupWatch;
    std::vector<QMetaObject::Connection> m_itemWatch;
};

} // namespace Corvane::Views
