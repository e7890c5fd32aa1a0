/*
 * Passes a source list through unchanged and computes four extra roles per row. For those, data()
 * finds the source role by name, unwraps the item and asks the list or tile selectors, depending
 * on `tiles`. Nothing is cached, so a view sees a changed decision only when it reads the role
 * again.
 */
#include "views/selectors/ItemSelectionModel.h"

#include "common/HouseKeeper.h"
#include "common/settings/LocalSettings.h"
#include "types/Base/BroadcastBaseItem.h"
#include "views/converters/ItemInput.h"
#include "views/selectors/ListItemTemplateSelector.h"
#include "views/selectors/TemplateCatalog.h"
#include "views/selectors/TileItemTemplateSelector.h"
#include "views/skin/Skin.h"

namespace Corvane::Views {

ItemSelectionModel::ItemSelectionModel(QObject* parent)
    : QIdentityProxyModel(parent)
{
}

void ItemSelectionModel::setSource(QAbstractItemModel* source)
{
    setSourceModel(source);
    Q_EMIT sourceChanged();
}

void ItemSelectionModel::setItemRole(const QByteArray& role)
{
    // The computed roles depend on this setting in every row, so a reset makes the views read them
    // all again. The same holds for setTiles.
    beginResetModel();
    m_itemRole = role;
    endResetModel();
    Q_EMIT itemRoleChanged();
}

void ItemSelectionModel::setTiles(bool tiles)
{
    beginResetModel();
    m_tiles = tiles;
    endResetModel();
    Q_EMIT tilesChanged();
}

QHash<int, QByteArray> ItemSelectionModel::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(TemplateKeyRole, QByteArrayLiteral("templateKey"));
    names.insert(ContainerStyleKeyRole, QByteArrayLiteral("containerStyleKey"));
    names.insert(ColumnSpanRole, QByteArrayLiteral("columnSpan"));
    names.insert(RowSpanRole, QByteArrayLiteral("rowSpan"));
    return names;
}

QVariant ItemSelectionModel::data(const QModelIndex& index, int role) const
{
    // The range test relies on the four roles being consecutive in the enum; a new one must go
    // between the first and the last, or this bound must move.
    if (role < TemplateKeyRole || role > RowSpanRole || !sourceModel())
        return QIdentityProxyModel::data(index, role);
    // The role number is looked up by name because it differs between sources. A name the source
    // lacks gives -1 and an empty value instead of an item.
    const int sourceRole = sourceModel()->roleNames().key(m_itemRole, -1);
    const QVariant itemValue = sourceRole >= 0 ? QIdentityProxyModel::data(index, sourceRole) : QVariant();
    const auto item = ItemInput::as<Types::Base::BroadcastBaseItem>(itemValue);
    const auto family = Common::LocalSettings::GetDeviceFamily();
    if (!m_tiles) {
        if (role == TemplateKeyRole)
            return TemplateCatalog::OrUnknown(ListItemTemplateSelector::SelectTemplate(item.get(), family));
        if (role == ContainerStyleKeyRole)
            return ListItemTemplateSelector::SelectContainerStyle(item.get(), family);
        // List rows take one cell, whichever span is asked for.
        return 1;
    }
    const Skin& skin = Skin::forObject(this);
    // The whole tile decision is made for a single role, and its margin isn't exposed as a role
    // here.
    const TileSelection tile = TileItemTemplateSelector::Select(item.get(), family, Common::HouseKeeper::ApplicationWorkingMode.load(),
                                                                skin.thickness(QStringLiteral("Thickness_Tile_Desktop_Margin")),
                                                                skin.thickness(QStringLiteral("Thickness_Tile_Phone_Margin")));
    switch (role) {
    case TemplateKeyRole:
        return TemplateCatalog::OrUnknown(tile.templateKey);
    case ColumnSpanRole:
        return tile.columnSpan;
    case RowSpanRole:
        return tile.rowSpan;
    default:
        // Tiles have no container style, so ContainerStyleKeyRole gets an empty key.
        return QString();
    }
}

} // namespace Corvane::Views
