/*
 * Presents a list of groups as rows and keeps one items sub-model per group at the same index.
 * SetSource rebuilds both inside one model reset, and data then reads the group from the source
 * and its sub-model through ItemsOf. The two containers must keep equal length and order.
 */
#include "viewmodel/GroupsModel.h"

#include "viewmodel/BroadcastItemsModel.h"

namespace Corvane::ViewModel {

GroupsModel::GroupsModel(QObject* parent) : QAbstractListModel(parent) {}

GroupsModel::~GroupsModel() = default;

void GroupsModel::SetSource(std::optional<Groups> groups)
{
    beginResetModel();
    source = std::move(groups);
    // Destroys the former sub-models, so pointers obtained earlier from ItemsOf or ItemsRole are
    // invalid from here on.
    itemModels.clear();
    if (source) {
        itemModels.reserve(static_cast<size_t>(source->size()));
        for (const auto& group : *source) {
            auto model = std::make_unique<BroadcastItemsModel>();
            // A null group still gets an empty sub-model, which keeps the indexes aligned: in the
            // list A, null, C the group C is row 2 in both containers.
            if (group)
                model->SetItems(group->Items);
            itemModels.push_back(std::move(model));
        }
    }
    endResetModel();
    Q_EMIT countChanged();
}

BroadcastItemsModel* GroupsModel::ItemsOf(int row) const
{
    if (row < 0 || row >= static_cast<int>(itemModels.size()))
        return nullptr;
    return itemModels[static_cast<size_t>(row)].get();
}

int GroupsModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, hence 0 for a valid parent. No source and an empty list both give 0;
    // HasSource tells them apart.
    return parent.isValid() || !source ? 0 : static_cast<int>(source->size());
}

QVariant GroupsModel::data(const QModelIndex& index, int role) const
{
    // Also guards the access to source below: without a source rowCount is 0, so no index passes.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& group = source->at(index.row());
    if (!group)
        return {};
    switch (role) {
    case GroupRole: return QVariant::fromValue(group);
    case Qt::DisplayRole:
    case TitleRole: return group->Title;
    case HeaderItemRole: return group->HeaderItem ? QVariant::fromValue(group->HeaderItem) : QVariant();
    case HeaderTypeRole:
        return group->HeaderItem ? QVariant(static_cast<int>(group->HeaderItem->headerGroupType)) : QVariant();
    case ItemsRole: return QVariant::fromValue<QObject*>(ItemsOf(index.row()));
    default: return {};
    }
}

QHash<int, QByteArray> GroupsModel::roleNames() const
{
    return {{GroupRole, "group"},
            {TitleRole, "title"},
            {HeaderItemRole, "headerItem"},
            {HeaderTypeRole, "headerType"},
            {ItemsRole, "items"}};
}

} // namespace Corvane::ViewModel
