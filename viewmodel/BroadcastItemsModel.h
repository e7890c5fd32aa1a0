#pragma once

#include "platform/core/EventSubscription.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"

#include <QAbstractListModel>

#include <vector>

namespace Corvane::ViewModel {

// The items of one list or group as the pages' lists and grids show them. The records stay
// the view models' own; a record's favourite or pinned notice becomes dataChanged of its row.
// Replacing the items resets the model. UI thread only.
class BroadcastItemsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        RecordRole = Qt::UserRole + 1,
        KindRole,
        ItemIdRole,
        TextRole,
        NavigationUrlRole,
        IsFavoriteRole,
        IsPinnedRole,
        HeaderTypeRole,
    };
    Q_ENUM(Role)

    using Items = QList<std::shared_ptr<Types::Base::BroadcastBaseItem>>;

    explicit BroadcastItemsModel(QObject* parent = nullptr);

    const Items& ItemList() const { return items; }
    void SetItems(Items newItems);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    void watch(int row);

    Items items;
    std::vector<Platform::EventSubscription> itemNotices;
};

} // namespace Corvane::ViewModel
