#pragma once

#include <QIdentityProxyModel>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// Adds the selectors' decisions to a list of items for the markup: the roles "templateKey",
// "containerStyleKey", "columnSpan" and "rowSpan". The item is read from the source's role
// `itemRole` ("item" by default) as std::shared_ptr<BroadcastBaseItem>. The device family and
// the working mode are read at each request, so rows realised later follow a change. A key
// without a template gives the unknown-item template (logged once per key).
class ItemSelectionModel : public QIdentityProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* source READ sourceModel WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(QByteArray itemRole READ itemRole WRITE setItemRole NOTIFY itemRoleChanged FINAL)
    Q_PROPERTY(bool tiles READ tiles WRITE setTiles NOTIFY tilesChanged FINAL)

public:
    enum Role { TemplateKeyRole = Qt::UserRole + 1000, ContainerStyleKeyRole, ColumnSpanRole, RowSpanRole };

    explicit ItemSelectionModel(QObject* parent = nullptr);

    void setSource(QAbstractItemModel* source);
    QByteArray itemRole() const { return m_itemRole; }
    void setItemRole(const QByteArray& role);
    // Tiles of a grid (true, the default) or rows of a list.
    bool tiles() const { return m_tiles; }
    void setTiles(bool tiles);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void sourceChanged();
    void itemRoleChanged();
    void tilesChanged();

private:
    QByteArray m_itemRole = QByteArrayLiteral("item");
    bool m_tiles = true;
};

} // namespace Corvane::Views
