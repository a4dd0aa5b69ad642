#pragma once

#include "editor/printing/GridPageRenderer.h"

#include <QPageSize>
#include <QRectF>
#include <QString>

class QPainter;
class QPrinter;

namespace editor {

class frmDocument;

// One layout of a document window's grid on the pages of a printer: the
// grid's print settings on the printer's paper.
class GridPrintJob
{
public:
    GridPrintJob(frmDocument &window, const QPageSize &paper);

    int pageCount() const { return m_renderer.pageCount(); }
    // The page in inches (orientation applied) and the part inside the margins.
    QSizeF pageInches() const { return m_page; }
    QRectF contentInches() const { return m_content; }
    // Paints printed page `index` with `painter` at `origin` (device units,
    // top left of the page) at `dotsPerInch`.
    void paintPage(QPainter &painter, int index, const QPointF &origin, double dotsPerInch) const;

    // Sets the printer to the grid's orientation, taken whole page, and
    // prints every page. A printer or file that cannot be written is
    // reported by message and gives false.
    static bool print(frmDocument &window, QPrinter &printer);

private:
    GridPageRenderer m_renderer;
    QSizeF m_page;
    QRectF m_content;
};

} // namespace editor
