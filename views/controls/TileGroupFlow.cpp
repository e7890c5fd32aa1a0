/*
 * Positions and sizes the visible child tiles on a grid of fixed cells. Setters, child changes and
 * span changes only call polish, so several changes before the next frame cost one layout in
 * updatePolish. That pass gathers the tiles with their spans, has TileFlowPlacement place them,
 * and then applies the geometry.
 */
#include "views/controls/TileGroupFlow.h"

#include "views/controls/TileFlowPlacement.h"

#include <QtQml/qqml.h>

#include <algorithm>

namespace Corvane::Views {

TileGroupFlow::TileGroupFlow(QQuickItem* parent)
    : QQuickItem(parent)
{
}

TileGroupFlowAttached* TileGroupFlow::qmlAttachedProperties(QObject* object)
{
    // The tile becomes the parent, which ties the lifetime to it and lets a span change find the
    // flow through the tile.
    return new TileGroupFlowAttached(object);
}

void TileGroupFlow::setItemWidth(qreal width)
{
    if (width == m_itemWidth)
        return;
    m_itemWidth = width;
    Q_EMIT itemWidthChanged();
    polish();
}

void TileGroupFlow::setItemHeight(qreal height)
{
    if (height == m_itemHeight)
        return;
    m_itemHeight = height;
    Q_EMIT itemHeightChanged();
    polish();
}

void TileGroupFlow::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    Q_EMIT columnsChanged();
    polish();
}

void TileGroupFlow::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange) {
        // A tile that is hidden gives up its cells and one that is shown needs some, so both need
        // a new layout.
        connect(value.item, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // A tile moved to another parent must no longer trigger layouts here.
        disconnect(value.item, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    }
}

void TileGroupFlow::updatePolish()
{
    const int columns = std::max(1, m_columns);
    QList<QQuickItem*> tiles;
    QList<QSize> spans;
    for (QQuickItem* child : childItems()) {
        // A Repeater is a child item too; it draws nothing and takes no cell.
        if (!child->isVisible() || child->inherits("QQuickRepeater"))
            continue;
        // Passing false avoids creating an attached object for a tile that sets no span; it counts
        // as 1 × 1.
        const auto* attached = qobject_cast<TileGroupFlowAttached*>(qmlAttachedPropertiesObject<TileGroupFlow>(child, false));
        tiles.append(child);
        spans.append(attached ? QSize(attached->columnSpan(), attached->rowSpan()) : QSize(1, 1));
    }
    const QList<QPoint> cells = TileFlowPlacement::Place(spans, columns);
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        // The same clamp as in Place, so the size matches the cells reserved.
        const QSize span = TileFlowPlacement::Clamp(spans[i], columns);
        tiles[i]->setPosition(QPointF(cells[i].x() * m_itemWidth, cells[i].y() * m_itemHeight));
        tiles[i]->setSize(QSizeF(span.width() * m_itemWidth, span.height() * m_itemHeight));
    }
    // The width covers all columns even when few are used: one tile in three columns of 150 gives
    // 450 × 150, and no tiles give a height of 0.
    setImplicitSize(columns * m_itemWidth, TileFlowPlacement::RowCount(cells, spans, columns) * m_itemHeight);
}

} // namespace Corvane::Views
