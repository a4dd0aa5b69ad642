#include "editor/printing/GridPageRenderer.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTableView>

#include <algorithm>

namespace editor {

namespace {

constexpr int Padding = 2;
const QColor HeaderShade(192, 192, 192);
const QColor LineColour(128, 128, 128);

} // namespace

GridPageRenderer::GridPageRenderer(const QTableView &grid, const GridPrintSettings &settings, int dataRows)
    : m_grid(grid), m_settings(settings), m_dataRows(dataRows), m_font(grid.font())
{
    // Point sizes would follow the printer's resolution; the page is drawn
    // in grid pixels and scaled, so the font keeps its size on screen.
    m_font.setPixelSize(qMax(1, QFontInfo(grid.font()).pixelSize()));
    const QAbstractItemModel *model = grid.model();
    if (!model)
        return;

    int lastRow = settings.DataCellsOnly ? dataRows - 1 : model->rowCount() - 1;
    int firstRow = 0, firstColumn = 0, lastColumn = model->columnCount() - 1;
    if (settings.Range == PrintRange::CellRange) {
        if (settings.Col >= 1) {
            firstColumn = qMax(firstColumn, settings.Col - 1);
            lastColumn = qMin(lastColumn, qMax(settings.Col, settings.Col2) - 1);
        }
        if (settings.Row >= 1) {
            firstRow = qMax(firstRow, settings.Row - 1);
            lastRow = qMin(lastRow, qMax(settings.Row, settings.Row2) - 1);
        }
    }
    for (int c = firstColumn; c <= lastColumn; ++c) {
        if (!grid.isColumnHidden(c))
            m_columns.append(c);
    }
    if (settings.DataCellsOnly) {
        // Up to the last shown column that holds anything.
        auto holdsData = [&](int column) {
            for (int r = 0; r < dataRows; ++r) {
                const QModelIndex index = model->index(r, column);
                if (!index.data(Qt::DisplayRole).toString().isEmpty() || index.data(Qt::CheckStateRole).isValid())
                    return true;
            }
            return false;
        };
        while (!m_columns.isEmpty() && !holdsData(m_columns.last()))
            m_columns.removeLast();
    }
    for (int c : std::as_const(m_columns))
        m_columnWidths.append(grid.columnWidth(c));
    for (int r = firstRow; r <= lastRow; ++r) {
        if (!grid.isRowHidden(r)) {
            m_rows.append(r);
            m_rowHeights.append(grid.rowHeight(r));
        }
    }
    const QFontMetrics metrics(m_font);
    if (settings.RowHeaders)
        m_rowHeaderWidth = metrics.horizontalAdvance(QString::number(qMax(1, model->rowCount()))) + 4 * Padding + 8;
    if (settings.ColumnHeaders)
        m_headerHeight = qMax(grid.horizontalHeader()->sizeHint().height(), metrics.height() + 2 * Padding);
}

QList<GridPageRenderer::Band> GridPageRenderer::bands(const QList<int> &sizes, double room) const
{
    QList<Band> result;
    int start = 0;
    double used = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        if (i > start && used + sizes.at(i) > room) {
            result.append({start, i - 1});
            start = i;
            used = 0;
        }
        used += sizes.at(i);
    }
    if (start < sizes.size())
        result.append({start, int(sizes.size()) - 1});
    return result;
}

void GridPageRenderer::layout(const QSizeF &contentInches)
{
    const double width = contentInches.width() * GridDpi - m_rowHeaderWidth;
    const double height = contentInches.height() * GridDpi - m_headerHeight;
    m_columnBands = bands(m_columnWidths, width);
    m_rowBands = bands(m_rowHeights, height);
    // Headers alone still make a page.
    if (m_columnBands.isEmpty())
        m_columnBands.append({0, -1});
    if (m_rowBands.isEmpty())
        m_rowBands.append({0, -1});

    m_printed.clear();
    const int all = layoutPageCount();
    switch (m_settings.Range) {
    case PrintRange::CurrentPage: {
        const QModelIndex current = m_grid.currentIndex();
        m_printed.append(current.isValid() ? pageOf(current.row(), current.column()) : 0);
        break;
    }
    case PrintRange::PageRange: {
        int first = qMin(m_settings.FirstPage, m_settings.LastPage);
        int last = qMax(m_settings.FirstPage, m_settings.LastPage);
        first = qBound(1, first, all);
        last = qBound(1, last, all);
        for (int p = first; p <= last; ++p)
            m_printed.append(p - 1);
        break;
    }
    default:
        for (int p = 0; p < all; ++p)
            m_printed.append(p);
    }
}

int GridPageRenderer::pageOf(int modelRow, int modelColumn) const
{
    auto bandOf = [](const QList<Band> &bands, const QList<int> &items, int item) {
        const qsizetype position = items.indexOf(item);
        if (position < 0)
            return 0;
        for (int b = 0; b < bands.size(); ++b) {
            if (position >= bands.at(b).first && position <= bands.at(b).last)
                return b;
        }
        return 0;
    };
    return bandOf(m_columnBands, m_columns, modelColumn) * int(m_rowBands.size()) +
           bandOf(m_rowBands, m_rows, modelRow);
}

QColor GridPageRenderer::ink(QColor colour) const
{
    if (m_settings.Colour)
        return colour;
    const int grey = qGray(colour.rgb());
    return {grey, grey, grey};
}

void GridPageRenderer::paintPage(QPainter &painter, int index) const
{
    if (index < 0 || index >= m_printed.size())
        return;
    const int page = m_printed.at(index);
    const Band rows = m_rowBands.at(page % m_rowBands.size());
    const Band columns = m_columnBands.at(page / m_rowBands.size());
    const QAbstractItemModel *model = m_grid.model();
    const QItemSelectionModel *selection = m_grid.selectionModel();

    painter.save();
    painter.setFont(m_font);
    int width = m_rowHeaderWidth, height = m_headerHeight;
    for (int c = columns.first; c <= columns.last; ++c)
        width += m_columnWidths.at(c);
    for (int r = rows.first; r <= rows.last; ++r)
        height += m_rowHeights.at(r);

    const QColor headerFill = ink(m_settings.Shadows ? HeaderShade : Qt::white);
    const QPen linePen(ink(LineColour), 0);
    auto header = [&](const QRect &rect, const QString &text, Qt::Alignment alignment) {
        painter.fillRect(rect, headerFill);
        painter.setPen(ink(Qt::black));
        painter.drawText(rect.adjusted(Padding, 0, -Padding, 0), int(alignment) | Qt::TextSingleLine, text);
    };

    if (m_headerHeight > 0) {
        int x = m_rowHeaderWidth;
        for (int c = columns.first; c <= columns.last; ++c) {
            const int column = m_columns.at(c);
            header(QRect(x, 0, m_columnWidths.at(c), m_headerHeight),
                   model->headerData(column, Qt::Horizontal).toString(), Qt::AlignCenter);
            x += m_columnWidths.at(c);
        }
    }
    int y = m_headerHeight;
    for (int r = rows.first; r <= rows.last; ++r) {
        const int row = m_rows.at(r);
        const int rowHeight = m_rowHeights.at(r);
        if (m_rowHeaderWidth > 0)
            header(QRect(0, y, m_rowHeaderWidth, rowHeight), QString::number(row + 1), Qt::AlignCenter);
        int x = m_rowHeaderWidth;
        for (int c = columns.first; c <= columns.last; ++c) {
            const QRect cell(x, y, m_columnWidths.at(c), rowHeight);
            x += cell.width();
            const QModelIndex index = model->index(row, m_columns.at(c));
            const bool selected = selection && selection->isSelected(index);
            QColor text = Qt::black;
            if (selected) {
                painter.fillRect(cell, ink(QColor(m_settings.SelectionBackColour)));
                text = QColor(m_settings.SelectionTextColour);
            }
            painter.setPen(ink(text));
            const QVariant check = index.data(Qt::CheckStateRole);
            if (check.isValid()) {
                const int side = qMin(11, rowHeight - 2);
                const QRect box(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
                painter.drawRect(box);
                if (check.toInt() == Qt::Checked) {
                    painter.drawLine(box.left() + 2, box.center().y(), box.center().x(), box.bottom() - 2);
                    painter.drawLine(box.center().x(), box.bottom() - 2, box.right() - 2, box.top() + 2);
                } else if (check.toInt() == Qt::PartiallyChecked) {
                    painter.fillRect(box.adjusted(3, 3, -2, -2), ink(LineColour));
                }
                continue;
            }
            const QString value = index.data(Qt::DisplayRole).toString();
            if (value.isEmpty())
                continue;
            const QRect room = cell.adjusted(Padding, 0, -Padding, 0);
            // One line needs no layout of its own; most cells are short.
            if (rowHeight < 2 * painter.fontMetrics().height() && !value.contains(QLatin1Char('\n')))
                painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, value);
            else
                painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, value);
        }
        y += rowHeight;
    }

    if (m_settings.GridLines) {
        painter.setPen(linePen);
        int x = m_rowHeaderWidth;
        for (int c = columns.first; c <= columns.last; ++c) {
            x += m_columnWidths.at(c);
            painter.drawLine(x, 0, x, height);
        }
        if (m_rowHeaderWidth > 0)
            painter.drawLine(m_rowHeaderWidth, 0, m_rowHeaderWidth, height);
        int lineY = m_headerHeight;
        if (m_headerHeight > 0)
            painter.drawLine(0, lineY, width, lineY);
        for (int r = rows.first; r <= rows.last; ++r) {
            lineY += m_rowHeights.at(r);
            painter.drawLine(0, lineY, width, lineY);
        }
    }
    if (m_settings.Border) {
        painter.setPen(QPen(ink(Qt::black), 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, 0, width, height));
    }
    painter.restore();
}

} // namespace editor
