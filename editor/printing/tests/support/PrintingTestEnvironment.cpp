#include "support/PrintingTestEnvironment.h"

#include "docfiles/FileOperations.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

void onModal(std::function<void(QWidget *)> step)
{
    whenModal([step](QWidget *dialog) {
        QPointer<QWidget> modal = dialog;
        step(dialog);
        if (QTest::currentTestFailed() && modal)
            modal->close();
    });
}

PrintingTestEnvironment::PrintingTestEnvironment()
{
    context.printing = &printing;
    const QString graphics = QDir(editorFolder()).absoluteFilePath(QStringLiteral("../graphics"));
    QDir().mkpath(graphics);
    const QDir installed(QStringLiteral(SUITE_OUTPUT_DIR "/graphics"));
    for (const QString &name : installed.entryList({QStringLiteral("*.BMP")}, QDir::Files))
        QFile::copy(installed.filePath(name), QDir(graphics).filePath(name));
    QPrinter &printer = printing.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf());
    printer.setPageSize(QPageSize(QPageSize::Letter));
}

PrintingTestEnvironment::~PrintingTestEnvironment()
{
    context.printing = nullptr;
}

QString PrintingTestEnvironment::pdf() const
{
    return QDir(documents()).filePath(QStringLiteral("grid.pdf"));
}

QString PrintingTestEnvironment::questionnaire(const QString &fileName, int items)
{
    const QString path = QDir(documents()).filePath(fileName);
    docfiles::FileOperations::CreateDocumentFile(path, docfiles::DocumentKind::Questionnaire, 0);
    platform::Database db = platform::Database::open(path);
    db.beginTransaction();
    for (int i = 1; i <= items; ++i)
        db.addRow(QStringLiteral("Table1"), {{QStringLiteral("QuestionNumber"), i},
                                             {QStringLiteral("VariableName"), QStringLiteral("v%1").arg(i)},
                                             {QStringLiteral("QuestionType"), QStringLiteral("Scale Response")},
                                             {QStringLiteral("QuestionWording"), QStringLiteral("Item %1").arg(i)}});
    db.commit();
    return path;
}

int PrintingTestEnvironment::pdfPages(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000) || info.exitCode() != 0)
        return -1;
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(QString::fromLocal8Bit(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QImage PrintingTestEnvironment::pdfPage(const QString &pdf, int page, int dpi)
{
    const QString stem = pdf + QStringLiteral("-page");
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                              QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                              QString::number(page), QStringLiteral("-singlefile"), pdf, stem});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    QImage image(stem + QStringLiteral(".png"));
    QFile::remove(stem + QStringLiteral(".png"));
    return image.convertToFormat(QImage::Format_RGB32);
}

QRect PrintingTestEnvironment::inkBox(const QImage &image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qRed(line[x]) < 240 || qGreen(line[x]) < 240 || qBlue(line[x]) < 240) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

int PrintingTestEnvironment::pixelsNear(const QImage &image, QColor colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAbs(qRed(line[x]) - colour.red()) <= tolerance &&
                qAbs(qGreen(line[x]) - colour.green()) <= tolerance &&
                qAbs(qBlue(line[x]) - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

void PrintingTestEnvironment::clickToolbar(QTableWidget *toolbar, int column)
{
    QTableWidgetItem *item = toolbar->item(0, column - 1);
    QVERIFY(item);
    QTest::mouseClick(toolbar->viewport(), Qt::LeftButton, {}, toolbar->visualItemRect(item).center());
}
