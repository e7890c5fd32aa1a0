#include "views/controls/TileGroupFlowAttached.h"

#include "views/controls/TileGroupFlow.h"

namespace Corvane::Views {

TileGroupFlowAttached::TileGroupFlowAttached(QObject* tile)
    : QObject(tile)
{
}

void TileGroupFlowAttached::setColumnSpan(int span)
{
    if (span == m_columnSpan)
        return;
    m_columnSpan = span;
    Q_EMIT columnSpanChanged();
    relayout();
}

void TileGroupFlowAttached::setRowSpan(int span)
{
    if (span == m_rowSpan)
        return;
    m_rowSpan = span;
    Q_EMIT rowSpanChanged();
    relayout();
}

void TileGroupFlowAttached::relayout() const
{
    // The flow lays out its own children only; any other parent ignores the spans.
    if (auto* tile = qobject_cast<QQuickItem*>(parent())) {
        if (auto* flow = qobject_cast<TileGroupFlow*>(tile->parentItem()))
            flow->polish();
    }
}

} // namespace Corvane::Views
