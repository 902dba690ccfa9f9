/*
 * Lays out the rows of a parsed table as cells with spans on one shared column grid. The
 * constructor first tries a grid made from the rows' own edges, falls back to one column per cell
 * when that fails, and then joins vertically merged cells in either case. Both placements add
 * cells row by row and left to right, an order the merging step depends on. Placed cells point
 * into the Table they came from, so it must outlive the grid.
 */
#include "richtext/RtfTableGrid.h"

#include <algorithm>

namespace rtf {

namespace {

constexpr int defaultCellWidth = 1440;

// The right edges of a row's cells: its \cellx values, continued for cells written beyond them.
std::vector<int> rightEdges(const Row& row) {
    // With left 0, a single \cellx of 2000 and three cells, the edges are 2000, 3440 and 4880.
    // Definitions without a cell still give an edge.
    std::vector<int> edges;
    const std::size_t n = std::max(row.defs.size(), row.cells.size());
    int last = row.left;
    for (std::size_t i = 0; i < n; ++i) {
        last = i < row.defs.size() ? row.defs[i].right : last + defaultCellWidth;
        edges.push_back(last);
    }
    return edges;
}

const CellDef* defAt(const Row& row, std::size_t i) {
    return i < row.defs.size() ? &row.defs[i] : nullptr;
}

} // namespace

RtfTableGrid::RtfTableGrid(const Table& table) {
    m_rows = int(table.rows.size());
    for (const Row& row : table.rows) {
        for (const CellDef& d : row.defs)
            m_borders = m_borders || d.border;
    }
    if (!placeByBoundaries(table))
        placeOnePerColumn(table);
    mergeVertically(table);
}

// Rows with edges 0, 1000, 3000 and 0, 2000, 3000 give the bounds 0, 1000, 2000, 3000: three
// columns, with the first row's second cell starting at column 1 and spanning two. Each return of
// false comes before a member is changed, so the fallback starts from an empty grid.
bool RtfTableGrid::placeByBoundaries(const Table& table) {
    std::vector<int> bounds;
    for (const Row& row : table.rows) {
        bounds.push_back(row.left);
        const std::vector<int> edges = rightEdges(row);
        int previous = row.left;
        for (int e : edges) {
            // An edge that does not lie right of the one before would give a cell a span of zero
            // or less.
            if (e <= previous)
                return false;
            previous = e;
        }
        bounds.insert(bounds.end(), edges.begin(), edges.end());
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    if (bounds.size() < 2 || int(bounds.size()) - 1 > maxColumns)
        return false;
    m_columns = int(bounds.size()) - 1;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
        m_widths.push_back(bounds[i + 1] - bounds[i]);

    // Every edge looked up was put into bounds above, so the search lands exactly on it.
    const auto columnOf = [&bounds](int edge) {
        return int(std::lower_bound(bounds.begin(), bounds.end(), edge) - bounds.begin());
    };
    for (int r = 0; r < m_rows; ++r) {
        const Row& row = table.rows[std::size_t(r)];
        const std::vector<int> edges = rightEdges(row);
        int left = row.left;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const int start = columnOf(left);
            const int end = columnOf(edges[i]);
            left = edges[i];
            const CellDef* def = defAt(row, i);
            // The row test keeps a merge mark on a row's first cell from widening the last cell of
            // the row above.
            if (def && def->merged && !m_cells.empty() && m_cells.back().row == r) {
                Placed& first = m_cells.back();
                first.columnSpan = end - first.column;
                first.cells.push_back(&row.cells[i]);
                continue;
            }
            Placed p;
            p.row = r;
            p.column = start;
            p.columnSpan = end - start;
            p.cells.push_back(&row.cells[i]);
            p.background = def ? def->background : -1;
            m_cells.push_back(std::move(p));
        }
    }
    return true;
}

// Merge marks between neighbours and backgrounds are not applied here, and the widths stay empty
// to say that they are unknown.
void RtfTableGrid::placeOnePerColumn(const Table& table) {
    m_cells.clear();
    m_widths.clear();
    m_columns = 1;
    for (const Row& row : table.rows)
        m_columns = std::max(m_columns, int(row.cells.size()));
    m_columns = std::min(m_columns, maxColumns);
    for (int r = 0; r < m_rows; ++r) {
        const Row& row = table.rows[std::size_t(r)];
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const int column = std::min(int(i), m_columns - 1);
            // m_columns is at least 1, so the row's first cell is already placed and back()
            // belongs to this row.
            if (int(i) >= m_columns) {
                // Cells beyond the widest grid join the last column's cell.
                m_cells.back().cells.push_back(&row.cells[i]);
                continue;
            }
            Placed p;
            p.row = r;
            p.column = column;
            p.cells.push_back(&row.cells[i]);
            m_cells.push_back(std::move(p));
        }
    }
}

void RtfTableGrid::mergeVertically(const Table& table) {
    // A cell marked as merged with the one above joins the open cell of the same columns.
    std::vector<Placed> kept;
    kept.reserve(m_cells.size());
    std::size_t source = 0;
    for (int r = 0; r < m_rows; ++r) {
        const Row& row = table.rows[std::size_t(r)];
        std::size_t cellIndex = 0;
        while (source < m_cells.size() && m_cells[source].row == r) {
            Placed& p = m_cells[source];
            const CellDef* def = defAt(row, cellIndex);
            // A placed cell may hold several source cells. Stepping by their number keeps
            // cellIndex on the definition of the next placed cell's first one.
            cellIndex += p.cells.size();
            ++source;
            if (def && def->vmerged) {
                // The cell above must end right over this row: one at row 0 with rowSpan 2 can
                // take a marked cell in row 2.
                auto above = std::find_if(kept.rbegin(), kept.rend(), [&p](const Placed& k) {
                    return k.column == p.column && k.columnSpan == p.columnSpan &&
                           k.row + k.rowSpan == p.row;
                });
                if (above != kept.rend()) {
                    ++above->rowSpan;
                    above->cells.insert(above->cells.end(), p.cells.begin(), p.cells.end());
                    continue;
                }
            }
            // A marked cell with no match above stays a cell of its own, so its text is kept.
            kept.push_back(std::move(p));
        }
    }
    m_cells = std::move(kept);
}

} // namespace rtf
