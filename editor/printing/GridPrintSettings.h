#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QRgb>
#include <QtGlobal>

namespace editor {

class DocumentGrid;

enum class PrintRange : qint16 { AllPages = 0, CellRange = 1, CurrentPage = 2, PageRange = 3 };

// The print state of one document window's grid. It lives as long as the
// grid and is saved nowhere; a grid that has never been printed holds the
// values below.
struct GridPrintSettings
{
    static constexpr QRgb NormalSelectionBack = qRgb(0, 0, 64);
    static constexpr QRgb NormalSelectionText = qRgb(255, 255, 255);

    bool ColumnHeaders = true;
    bool RowHeaders = true;
    bool GridLines = true;
    bool Border = true;
    bool DataCellsOnly = true;
    bool Colour = true;
    bool Shadows = true;
    PrintRange Range = PrintRange::AllPages;
    qint32 Col = 1, Row = 1, Col2 = 1, Row2 = 1;
    qint16 FirstPage = 1, LastPage = 1;
    // Twips, 1440 an inch.
    qint32 TopMargin = 1080, BottomMargin = 1080, LeftMargin = 720, RightMargin = 720;
    qint16 Orientation = 2; // 1 portrait, 2 landscape
    QRgb SelectionBackColour = NormalSelectionBack;
    QRgb SelectionTextColour = NormalSelectionText;

    // The settings of a grid, made with the values above on first use.
    static GridPrintSettings &of(DocumentGrid &grid);
    // Gives the grid's selected cells the two selection colours on screen.
    static void applySelectionColours(DocumentGrid &grid);

    // The least width and height (inches) printed inside the margins.
    static constexpr double LeastContent = 0.5;

    // A paper's size in inches, turned to the orientation (1 portrait, 2 landscape).
    static QSizeF orientedInches(const QPageSize &paper, qint16 orientation);
    // The orientation on a page of the given size, taken whole.
    QPageLayout pageLayout(const QPageSize &size) const;
    // The part of a page (inches, orientation applied) inside the margins.
    QRectF contentRect(const QSizeF &pageInches) const;
};

} // namespace editor
