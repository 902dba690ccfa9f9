#pragma once

#include "richtext/RtfContent.h"

#include <vector>

namespace rtf {

// Places the cells of an RTF table on one grid. A row's cells end at its \cellx boundaries,
// which may differ from row to row: the grid's columns are every boundary of every row, and a
// cell spans the columns between its own edges. Horizontally merged cells widen the first of
// them; vertically merged ones lengthen the cell above. When the boundaries make no sense
// (too many, or out of order) each cell takes one column.
class RtfTableGrid {
public:
    struct Placed {
        int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
        std::vector<const Cell*> cells; // the first holds the text; merged ones follow
        int background = -1;
    };

    static constexpr int maxColumns = 64;

    explicit RtfTableGrid(const Table& table);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    const std::vector<Placed>& cells() const { return m_cells; }
    // Column widths in twips; empty when the widths are not known.
    const std::vector<int>& columnWidths() const { return m_widths; }
    bool hasBorders() const { return m_borders; }

private:
    bool placeByBoundaries(const Table& table);
    void placeOnePerColumn(const Table& table);
    void mergeVertically(const Table& table);

    int m_rows = 0;
    int m_columns = 0;
    std::vector<Placed> m_cells;
    std::vector<int> m_widths;
    bool m_borders = false;
};

} // namespace rtf
