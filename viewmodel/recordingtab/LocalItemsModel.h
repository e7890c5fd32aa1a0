#pragma once

#include "types/Local/BroadcastLocalListItem.h"

#include <QAbstractListModel>

#include <memory>

namespace Corvane::ViewModel::RecordingTab {

// A list of recorded or downloaded files as the recordings page shows it. It is changed one
// row at a time, so the page keeps its scroll position and selection across refreshes; it is
// never reset. Items already listed are not changed in place. UI thread only.
class LocalItemsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        RecordRole = Qt::UserRole + 1,
        FileUidRole,
        DisplayNameRole,
        FileLengthRole,
        DateCreatedRole,
        ResourceRole,
        CoverRole,
        MediaTypeRole,
        StreamTypeRole,
        PositionRole,
    };
    Q_ENUM(Role)

    using Item = std::shared_ptr<Types::Local::BroadcastLocalListItem>;
    using Items = QList<Item>;

    explicit LocalItemsModel(QObject* parent = nullptr);

    const Items& ItemList() const { return items; }
    void Insert(int row, Item item);
    void RemoveAt(int row);
    // Marks each item's position in the list (alone, first, middle, last).
    void NumerateTheItems();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    Items items;
};

} // namespace Corvane::ViewModel::RecordingTab
