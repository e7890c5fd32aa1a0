/*
 * Packs spans into a grid by first fit. Place clamps each span, looks for the first free rectangle
 * starting at the topmost row that still has a gap, marks it taken and records its top-left cell,
 * so the result holds one cell per span in the same order. RowCount relies on that pairing and on
 * the same column count, because it clamps the spans again to find the lowest edge.
 */
#include "views/controls/TileFlowPlacement.h"

#include <algorithm>
#include <vector>

namespace Corvane::Views {

namespace {

// The taken cells, row by row; rows below the last taken one are free.
class Occupancy {
public:
    explicit Occupancy(int columns)
        : m_columns(columns)
    {
    }

    // The caller keeps column + width inside the grid. Cells are stored row after row, so in a
    // grid of three, column 3 of row 0 is column 0 of row 1, and an overhang would test the wrong
    // cells.
    bool fits(int column, int row, const QSize& span) const
    {
        for (int y = row; y < row + span.height(); ++y) {
            for (int x = column; x < column + span.width(); ++x) {
                if (taken(x, y))
                    return false;
            }
        }
        return true;
    }

    void take(int column, int row, const QSize& span)
    {
        // Storage grows by whole rows before the writes below, which index it unchecked.
        const auto needed = std::size_t(row + span.height()) * std::size_t(m_columns);
        if (m_cells.size() < needed)
            m_cells.resize(needed, false);
        for (int y = row; y < row + span.height(); ++y) {
            for (int x = column; x < column + span.width(); ++x)
                m_cells[index(x, y)] = true;
        }
        // Ends at the latest below the stored rows, since cells past the vector count as free.
        while (rowFull(m_firstOpenRow))
            ++m_firstOpenRow;
    }

    int firstOpenRow() const { return m_firstOpenRow; }

private:
    std::size_t index(int column, int row) const { return std::size_t(row) * std::size_t(m_columns) + std::size_t(column); }
    bool taken(int column, int row) const { return index(column, row) < m_cells.size() && m_cells[index(column, row)]; }
    bool rowFull(int row) const
    {
        for (int x = 0; x < m_columns; ++x) {
            if (!taken(x, row))
                return false;
        }
        return true;
    }

    int m_columns;
    int m_firstOpenRow = 0;
    std::vector<bool> m_cells;
};

} // namespace

QSize TileFlowPlacement::Clamp(const QSize& span, int columns)
{
    return {std::clamp(span.width(), 1, std::max(1, columns)), std::max(1, span.height())};
}

QList<QPoint> TileFlowPlacement::Place(const QList<QSize>& spans, int columns)
{
    const int width = std::max(1, columns);
    Occupancy occupancy(width);
    QList<QPoint> cells;
    cells.reserve(spans.size());
    for (const QSize& requested : spans) {
        const QSize span = Clamp(requested, width);
        // The search ends: every cell below the last taken row is free.
        for (int row = occupancy.firstOpenRow();; ++row) {
            // With three columns and widths 2, 2, 1, the second tile fails at columns 0 and 1 and
            // goes to row 1; the third still finds column 2 of row 0.
            int column = 0;
            while (column + span.width() <= width && !occupancy.fits(column, row, span))
                ++column;
            if (column + span.width() <= width) {
                occupancy.take(column, row, span);
                cells.append(QPoint(column, row));
                break;
            }
        }
    }
    return cells;
}

int TileFlowPlacement::RowCount(const QList<QPoint>& cells, const QList<QSize>& spans, int columns)
{
    // A tall early tile can reach below later ones, so every bottom edge is compared.
    int rows = 0;
    for (qsizetype i = 0; i < cells.size() && i < spans.size(); ++i)
        rows = std::max(rows, cells[i].y() + Clamp(spans[i], columns).height());
    return rows;
}

} // namespace Corvane::Views
