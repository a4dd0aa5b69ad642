#include "editor/printing/GridPrintJob.h"

#include "editor/documents/DocumentGrid.h"
#include "editor/documents/frmDocument.h"
#include "platform/DialogService.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

namespace editor {

namespace {

void reportFailure(const QPrinter &printer)
{
    const QString target =
        printer.outputFormat() == QPrinter::PdfFormat
            ? (printer.outputFileName().isEmpty() ? QStringLiteral("(no file chosen)")
                                                  : QDir::toNativeSeparators(printer.outputFileName()))
            : printer.printerName();
    platform::MsgBox(QStringLiteral("The document could not be printed to ") + target +
                         QStringLiteral(". Check the printer and try again."),
                     platform::Msg::OkOnly | platform::Msg::Critical);
}

} // namespace

GridPrintJob::GridPrintJob(frmDocument &window, const QPageSize &paper)
    : m_renderer(*window.Spread1(), GridPrintSettings::of(*window.Spread1()), window.DataRowCnt())
{
    const GridPrintSettings &settings = GridPrintSettings::of(*window.Spread1());
    m_page = GridPrintSettings::orientedInches(paper, settings.Orientation);
    m_content = settings.contentRect(m_page);
    m_renderer.layout(m_content.size());
}

void GridPrintJob::paintPage(QPainter &painter, int index, const QPointF &origin, double dotsPerInch) const
{
    painter.save();
    painter.translate(origin + m_content.topLeft() * dotsPerInch);
    const double scale = dotsPerInch / GridPageRenderer::GridDpi;
    painter.scale(scale, scale);
    m_renderer.paintPage(painter, index);
    painter.restore();
}

bool GridPrintJob::print(frmDocument &window, QPrinter &printer)
{
    const GridPrintSettings &settings = GridPrintSettings::of(*window.Spread1());
    const QPageSize paper = printer.pageLayout().pageSize();
    printer.setFullPage(true);
    printer.setPageLayout(settings.pageLayout(paper));
    const GridPrintJob job(window, paper);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter;
    bool ok = painter.begin(&printer);
    const double dpi = printer.resolution();
    for (int page = 0; ok && page < job.pageCount(); ++page) {
        if (page > 0)
            ok = printer.newPage();
        if (ok)
            job.paintPage(painter, page, QPointF(0, 0), dpi);
    }
    if (painter.isActive())
        ok = painter.end() && ok;
    ok = ok && printer.printerState() != QPrinter::Error;
    if (ok && printer.outputFormat() == QPrinter::PdfFormat)
        ok = QFileInfo(printer.outputFileName()).size() > 0;
    QApplication::restoreOverrideCursor();
    if (!ok)
        reportFailure(printer);
    return ok;
}

} // namespace editor
