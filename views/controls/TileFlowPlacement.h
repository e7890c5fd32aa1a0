#pragma once

#include <QList>
#include <QPoint>
#include <QSize>

namespace Corvane::Views {

// Where the tiles of one home group go in a grid of equal cells, `columns` wide (at least one):
// each tile, in order, takes the first free place, row by row and left to right, where its span
// (columns × rows, each at least 1, no wider than the grid) fits, so a later small tile fills a
// gap that a wide one left.
class TileFlowPlacement {
public:
    // The top-left cell (x = column, y = row) of each span.
    static QList<QPoint> Place(const QList<QSize>& spans, int columns);
    // The span as it is laid out in a grid `columns` wide.
    static QSize Clamp(const QSize& span, int columns);
    // The rows the placed tiles take.
    static int RowCount(const QList<QPoint>& cells, const QList<QSize>& spans, int columns);
};

} // namespace Corvane::Views
