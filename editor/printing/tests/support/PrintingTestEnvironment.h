#pragma once

#include "editor/printing/Print2.h"
#include "support/DocumentTestEnvironment.h"

#include <QImage>

class QTableWidget;

// whenModal for test steps that may fail: a step that failed closes its
// dialog, so that the command that opened it returns.
void onModal(std::function<void(QWidget *)> step);

// A document test environment whose editor prints: the print commands
// are wired to the main window, the preview's pictures are installed and
// the printer writes a Letter-size PDF file.
class PrintingTestEnvironment : public DocumentTestEnvironment
{
public:
    PrintingTestEnvironment();
    ~PrintingTestEnvironment();

    editor::Print2 printing;
    QString pdf() const;

    // A questionnaire of `items` rows (numbers, names, types and wordings).
    QString questionnaire(const QString &fileName, int items);

    // Page count and one page rendered back (pdfinfo, pdftoppm).
    static int pdfPages(const QString &pdf);
    static QImage pdfPage(const QString &pdf, int page, int dpi);
    // The smallest rectangle holding every pixel that is not white.
    static QRect inkBox(const QImage &image);
    // Pixels within `tolerance` of a colour.
    static int pixelsNear(const QImage &image, QColor colour, int tolerance);

    // Clicks cell `column` (1-based) of the preview's toolbar.
    static void clickToolbar(QTableWidget *toolbar, int column);
};
