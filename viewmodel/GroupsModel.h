#pragma once

#include "viewmodel/BroadcastHomeGroupStructure.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace Corvane::ViewModel {

class BroadcastItemsModel;

// The groups of a grouped page as its grid shows them: per group the title, the header item
// and its header type, and the group's items as a sub-model. The source is either a list of
// groups or none (the page shows nothing); setting it resets the model. UI thread only.
class GroupsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool hasSource READ HasSource NOTIFY countChanged)

public:
    enum Role {
        GroupRole = Qt::UserRole + 1,
        TitleRole,
        HeaderItemRole,
        HeaderTypeRole,
        ItemsRole,
    };
    Q_ENUM(Role)

    using Groups = QList<std::shared_ptr<BroadcastHomeGroupStructure>>;

    explicit GroupsModel(QObject* parent = nullptr);
    ~GroupsModel() override;

    const std::optional<Groups>& Source() const { return source; }
    bool HasSource() const { return source.has_value(); }
    void SetSource(std::optional<Groups> groups);
    // The items sub-model of the group in that row; null outside the rows.
    BroadcastItemsModel* ItemsOf(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    std::optional<Groups> source;
    std::vector<std::unique_ptr<BroadcastItemsModel>> itemModels;
};

} // namespace Corvane::ViewModel
