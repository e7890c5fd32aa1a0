#pragma once

#include "views/controls/TileGroupFlowAttached.h"

#include <QQuickItem>

namespace Corvane::Views {

// The tiles of one home group, laid out in cells of itemWidth × itemHeight, `columns` to a row
// (a count below 1 still lays out one column). Each visible child tile takes the cells of its
// TileGroupFlow.columnSpan × rowSpan at the first free place (TileFlowPlacement), and is sized
// to them; the flow's implicit size is the cells it uses. Long lists without spans belong in a
// VariableGridView, whose cells are uniform and recycled.
class TileGroupFlow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(Corvane::Views::TileGroupFlowAttached)
    Q_PROPERTY(qreal itemWidth READ itemWidth WRITE setItemWidth NOTIFY itemWidthChanged FINAL)
    Q_PROPERTY(qreal itemHeight READ itemHeight WRITE setItemHeight NOTIFY itemHeightChanged FINAL)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged FINAL)

public:
    explicit TileGroupFlow(QQuickItem* parent = nullptr);

    static TileGroupFlowAttached* qmlAttachedProperties(QObject* object);

    qreal itemWidth() const { return m_itemWidth; }
    void setItemWidth(qreal width);
    qreal itemHeight() const { return m_itemHeight; }
    void setItemHeight(qreal height);
    int columns() const { return m_columns; }
    void setColumns(int columns);

Q_SIGNALS:
    void itemWidthChanged();
    void itemHeightChanged();
    void columnsChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void updatePolish() override;

private:
    qreal m_itemWidth = 150.0;
    qreal m_itemHeight = 150.0;
    int m_columns = 3;
};

} // namespace Corvane::Views
