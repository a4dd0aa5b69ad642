#pragma once

#include "editor/printing/GridPrintSettings.h"

#include <QFont>
#include <QList>
#include <QSizeF>

class QPainter;
class QTableView;

namespace editor {

// Lays a document grid out on pages and paints them: the shown columns
// and rows as the grid holds them (widths, heights, texts, selection),
// with the headers, lines, border, shading, colour and range that the
// grid's print settings choose. One grid pixel prints as 1/96 inch.
//
// Pages run down the rows first, then across to the next band of columns.
class GridPageRenderer
{
public:
    static constexpr double GridDpi = 96.0;

    // dataRows: the rows that hold data (the grid shows one more, empty).
    GridPageRenderer(const QTableView &grid, const GridPrintSettings &settings, int dataRows);

    // Lays out the pages for an area inside the margins of the given size.
    void layout(const QSizeF &contentInches);
    // The pages that print (the range applied).
    int pageCount() const { return int(m_printed.size()); }
    // Paints printed page `index` (0-based) with the painter's origin at
    // the top left of the area inside the margins, in grid pixels.
    void paintPage(QPainter &painter, int index) const;

    // Every page of the layout, before the range is applied.
    int layoutPageCount() const { return int(m_rowBands.size() * m_columnBands.size()); }

private:
    struct Band
    {
        int first = 0, last = 0; // positions in m_columns or m_rows
    };
    QList<Band> bands(const QList<int> &sizes, double room) const;
    int pageOf(int modelRow, int modelColumn) const;
    QColor ink(QColor colour) const;

    const QTableView &m_grid;
    GridPrintSettings m_settings;
    int m_dataRows;
    QFont m_font;
    QList<int> m_columns, m_columnWidths; // model columns that print
    QList<int> m_rows, m_rowHeights;      // model rows that print
    int m_rowHeaderWidth = 0, m_headerHeight = 0;
    QList<Band> m_rowBands, m_columnBands;
    QList<int> m_printed; // layout page numbers (0-based) in print order
};

} // namespace editor
