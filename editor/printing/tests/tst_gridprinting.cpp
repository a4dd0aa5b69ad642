#include "support/PrintingTestEnvironment.h"

#include "docfiles/DocumentTable.h"
#include "editor/documents/DocumentGrid.h"
#include "editor/documents/DocumentGridModel.h"
#include "editor/documents/frmDocument.h"
#include "editor/printing/GridPrintSettings.h"
#include "editor/shell/frmMain.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <cmath>

using editor::frmDocument;
using editor::GridPrintSettings;

namespace {

template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

void click(QWidget *dialog, const char *name)
{
    auto *button = child<QAbstractButton>(dialog, name);
    if (!button)
        return;
    // A radio button or check box takes the click on its box at the left.
    if (qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button))
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

// Prints the active document from the print dialog with its defaults,
// after `prepare` has set the dialog up.
void printFromDialog(PrintingTestEnvironment &env, std::function<void(QWidget *)> prepare = {})
{
    onModal([prepare](QWidget *dialog) {
        if (prepare)
            prepare(dialog);
        click(dialog, "Command2");
    });
    env.main->mnuFilePrint_Click();
}

// Ticks or unticks column chooser line `line` as a click on its box does.
void tick(QListWidget *list, int line, bool ticked)
{
    list->item(line)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

class TestGridPrinting : public QObject
{
    Q_OBJECT
private slots:
    void pagesForEachOrientation_data();
    void pagesForEachOrientation();
    void deselectAllPrintsOnlyRowHeaders();
    void closeBoxKeepsTheGrid();
    void pageBoxReadsAsNumber();
    void selectionPrintsDarkBlueOnWhite();
    void blackAndWhite();
    void dataCellsOnlyLeavesTheNewRowOut();
    void headerShading_data();
    void headerShading();
    void ranges_data();
    void ranges();
    void multiLineRows_data();
    void multiLineRows();
    void failedWriteIsReported();
};

void TestGridPrinting::pagesForEachOrientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("pageHeight");
    QTest::newRow("portrait") << 1 << 11.0;
    QTest::newRow("landscape") << 2 << 8.5;
}

void TestGridPrinting::pagesForEachOrientation()
{
    QFETCH(int, orientation);
    QFETCH(double, pageHeight);
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("big.que"), 2000));
    QVERIFY(window);
    editor::DocumentGrid *grid = window->Spread1();
    // Four columns fit across a page either way, so the rows decide the count.
    for (int c = 6; c <= window->MaxCols(); ++c)
        grid->setColumnHidden(c - 1, true);
    GridPrintSettings::of(*grid).Orientation = qint16(orientation);

    printFromDialog(env);
    const double room = (pageHeight - 0.75 - 0.75) * 96 - grid->horizontalHeader()->sizeHint().height();
    const int perPage = int(room / grid->rowHeight(0));
    QCOMPARE(PrintingTestEnvironment::pdfPages(env.pdf()), int(std::ceil(2000.0 / perPage)));

    // On paper the grid starts at the left and top margins and stays inside the others.
    const QImage page = PrintingTestEnvironment::pdfPage(env.pdf(), 1, 96);
    QCOMPARE(page.height(), qRound(pageHeight * 96));
    const QRect ink = PrintingTestEnvironment::inkBox(page);
    QVERIFY2(qAbs(ink.left() - 48) <= 1 && qAbs(ink.top() - 72) <= 1,
             qPrintable(QStringLiteral("ink starts at %1,%2").arg(ink.left()).arg(ink.top())));
    QVERIFY(ink.right() <= page.width() - 48 && ink.bottom() <= page.height() - 72);
}

void TestGridPrinting::deselectAllPrintsOnlyRowHeaders()
{
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("few.que"), 5));
    onModal([](QWidget *dialog) {
        auto *list = child<QListWidget>(dialog, "List1");
        QCOMPARE(list->count(), 55);
        QCOMPARE(list->item(2)->text(), QStringLiteral("QuestionNumber"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("Deselect All"));
        tick(list, 1, true);
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(list->item(30)->checkState(), Qt::Unchecked);
        click(dialog, "Command1");
    });
    env.main->mnuViewFields_Click();
    for (int c = 1; c <= window->MaxCols(); ++c)
        QVERIFY(window->Spread1()->isColumnHidden(c - 1));

    // The document window's Print button opens the same dialog.
    onModal([](QWidget *dialog) { click(dialog, "Command2"); });
    QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("Bar1_Print")), Qt::LeftButton);
    QCOMPARE(PrintingTestEnvironment::pdfPages(env.pdf()), 1);
    const QRect ink = PrintingTestEnvironment::inkBox(PrintingTestEnvironment::pdfPage(env.pdf(), 1, 96));
    // The row numbers of five rows: one narrow column under an empty header.
    QVERIFY2(ink.width() < 60, qPrintable(QString::number(ink.width())));
    QVERIFY(ink.height() > 5 * window->Spread1()->rowHeight(0));
}

void TestGridPrinting::closeBoxKeepsTheGrid()
{
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(QStringLiteral("t.exp"), {}));
    QVERIFY(window);
    onModal([](QWidget *dialog) {
        auto *list = child<QListWidget>(dialog, "List1");
        QCOMPARE(list->count(), 11);
        tick(list, 0, true);
        QCOMPARE(list->item(3)->checkState(), Qt::Checked);
        tick(list, 3, false);
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        dialog->close();
    });
    env.main->mnuViewFields_Click();
    QVERIFY(!window->Spread1()->isColumnHidden(2));

    onModal([](QWidget *dialog) {
        auto *list = child<QListWidget>(dialog, "List1");
        QCOMPARE(list->item(3)->text(), QStringLiteral("Position"));
        QCOMPARE(list->item(3)->checkState(), Qt::Unchecked);
        QCOMPARE(list->item(2)->checkState(), Qt::Checked);
        click(dialog, "Command1");
    });
    env.main->mnuViewFields_Click();
    QVERIFY(window->Spread1()->isColumnHidden(2));
    QVERIFY(!window->Spread1()->isColumnHidden(1));
}

void TestGridPrinting::pageBoxReadsAsNumber()
{
    PrintingTestEnvironment env;
    env.open(env.questionnaire(QStringLiteral("few.que"), 3));
    onModal([](QWidget *dialog) {
        auto *first = child<QLineEdit>(dialog, "Text1_0");
        auto *last = child<QLineEdit>(dialog, "Text1_1");
        QVERIFY(!first->isEnabled() && !last->isEnabled());
        QCOMPARE(first->text(), QStringLiteral("1"));
        click(dialog, "Option1_3");
        QVERIFY(first->isEnabled() && last->isEnabled());
        QTRY_VERIFY(first->hasFocus());
        QTest::keyClick(first, Qt::Key_End);
        QTest::keyClicks(first, QStringLiteral("2"));
        QCOMPARE(first->text(), QStringLiteral("12"));
        QTest::keyClicks(first, QStringLiteral("x"));
        QCOMPARE(first->text(), QStringLiteral("1"));
        QTest::keyClick(last, Qt::Key_Backspace);
        QCOMPARE(last->text(), QStringLiteral("1"));
        click(dialog, "Option1_0");
        QVERIFY(!first->isEnabled());
        click(dialog, "Command3");
    });
    env.main->mnuFilePrint_Click();
    QVERIFY(!QFile::exists(env.pdf()));
}

void TestGridPrinting::selectionPrintsDarkBlueOnWhite()
{
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("few.que"), 3));
    editor::DocumentGrid *grid = window->Spread1();
    grid->selectBlock(2, 1, 5, 3);
    const QColor darkBlue(0, 0, 64);
    QCOMPARE(grid->palette().color(QPalette::Highlight), darkBlue);

    printFromDialog(env, [](QWidget *dialog) {
        // Without headers, lines and border only the cells' texts make ink.
        for (const char *option : {"Check1_0", "Check1_1", "Check1_2", "Check1_3"})
            child<QCheckBox>(dialog, option)->setChecked(false);
    });
    const QImage page = PrintingTestEnvironment::pdfPage(env.pdf(), 1, 150);
    const int blue = PrintingTestEnvironment::pixelsNear(page, darkBlue, 40);
    const QRect ink = PrintingTestEnvironment::inkBox(page);
    QVERIFY2(blue > 50, qPrintable(QString::number(blue)));
    // Text on white: far fewer inked pixels than a filled block would give.
    QVERIFY2(blue < ink.width() * ink.height() / 4, qPrintable(QString::number(blue)));

    QCOMPARE(grid->palette().color(QPalette::Highlight), darkBlue);
    QCOMPARE(grid->palette().color(QPalette::HighlightedText), QColor(Qt::white));
    const GridPrintSettings &settings = GridPrintSettings::of(*grid);
    QCOMPARE(settings.SelectionBackColour, qRgb(0, 0, 64));
    QCOMPARE(settings.SelectionTextColour, qRgb(255, 255, 255));
    QVERIFY(!settings.ColumnHeaders && !settings.Border && settings.Colour && settings.DataCellsOnly);
}

void TestGridPrinting::blackAndWhite()
{
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("few.que"), 3));
    window->Spread1()->selectBlock(2, 1, 5, 3);
    printFromDialog(env, [](QWidget *dialog) { click(dialog, "Check1_5"); });
    const QImage page = PrintingTestEnvironment::pdfPage(env.pdf(), 1, 100);
    QCOMPARE(PrintingTestEnvironment::pixelsNear(page, QColor(0, 0, 64), 20), 0);
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            if (qAbs(qRed(pixel) - qBlue(pixel)) >= 8 || qAbs(qGreen(pixel) - qBlue(pixel)) >= 8)
                ++coloured;
        }
    }
    QCOMPARE(coloured, 0);
}

void TestGridPrinting::dataCellsOnlyLeavesTheNewRowOut()
{
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("few.que"), 3));
    for (int c = 6; c <= window->MaxCols(); ++c)
        window->Spread1()->setColumnHidden(c - 1, true);
    QList<int> heights;
    for (bool only : {true, false}) {
        printFromDialog(env, [only](QWidget *dialog) { child<QCheckBox>(dialog, "Check1_4")->setChecked(only); });
        heights << PrintingTestEnvironment::inkBox(PrintingTestEnvironment::pdfPage(env.pdf(), 1, 96)).height();
    }
    // The grid's empty row for a new item prints only with the option off.
    QVERIFY2(qAbs(heights.at(1) - heights.at(0) - window->Spread1()->rowHeight(3)) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(heights.at(0)).arg(heights.at(1))));
}

void TestGridPrinting::headerShading_data()
{
    QTest::addColumn<bool>("shadows");
    QTest::newRow("shaded") << true;
    QTest::newRow("plain") << false;
}

void TestGridPrinting::headerShading()
{
    QFETCH(bool, shadows);
    PrintingTestEnvironment env;
    env.open(env.questionnaire(QStringLiteral("few.que"), 3));
    printFromDialog(env, [shadows](QWidget *dialog) { child<QCheckBox>(dialog, "Check1_6")->setChecked(shadows); });
    const QImage page = PrintingTestEnvironment::pdfPage(env.pdf(), 1, 72);
    const int shade = PrintingTestEnvironment::pixelsNear(page, QColor(192, 192, 192), 2);
    // Header cells are filled grey; without shadows only a few text edges come near it.
    QVERIFY2(shadows ? shade > 2000 : shade < 200, qPrintable(QString::number(shade)));
}

void TestGridPrinting::ranges_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("firstRowPrinted");
    QTest::newRow("pages 2 to 3") << "Option1_3"
                                  << "2"
                                  << "3" << 2 << 0;
    QTest::newRow("pages given backwards") << "Option1_3"
                                           << "3"
                                           << "2" << 2 << 0;
    QTest::newRow("pages past the last") << "Option1_3"
                                         << "40000"
                                         << "40000" << 1 << 0;
    QTest::newRow("current page") << "Option1_2"
                                  << "1"
                                  << "1" << 1 << 0;
    QTest::newRow("selected cells") << "Option1_1"
                                    << "1"
                                    << "1" << 1 << 300;
    QTest::newRow("all") << "Option1_0"
                         << "1"
                         << "1" << 0 << 0;
}

void TestGridPrinting::ranges()
{
    QFETCH(QString, range);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, pages);
    QFETCH(int, firstRowPrinted);
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("ranges.que"), 400));
    editor::DocumentGrid *grid = window->Spread1();
    for (int c = 6; c <= window->MaxCols(); ++c)
        grid->setColumnHidden(c - 1, true);
    grid->setCurrentIndex(window->gridModel().index(299, 2));
    grid->selectBlock(2, 300, 3, 301);
    printFromDialog(env, [&](QWidget *dialog) {
        click(dialog, range.toLatin1().constData());
        child<QLineEdit>(dialog, "Text1_0")->setText(first);
        child<QLineEdit>(dialog, "Text1_1")->setText(last);
    });
    const int all =
        int(std::ceil(400.0 / int((7.0 * 96 - grid->horizontalHeader()->sizeHint().height()) / grid->rowHeight(0))));
    QCOMPARE(PrintingTestEnvironment::pdfPages(env.pdf()), pages ? pages : all);
    if (firstRowPrinted) {
        // Two cells of two rows: a small block on one page.
        const QRect ink = PrintingTestEnvironment::inkBox(PrintingTestEnvironment::pdfPage(env.pdf(), 1, 96));
        QVERIFY(ink.height() < 4 * grid->rowHeight(0));
        QVERIFY(ink.width() < 200);
    }
    const GridPrintSettings &settings = GridPrintSettings::of(*grid);
    if (range == QLatin1String("Option1_1"))
        QCOMPARE(QList<int>({settings.Col, settings.Row, settings.Col2, settings.Row2}), QList<int>({2, 300, 3, 301}));
    if (range == QLatin1String("Option1_3"))
        QCOMPARE(settings.FirstPage, qint16(qBound(-32768, first.toInt(), 32767)));
}

void TestGridPrinting::multiLineRows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("expanded");
    QTest::newRow("questionnaire, expand") << "m.que"
                                           << "OptExpand" << true;
    QTest::newRow("questionnaire, collapse") << "m.que"
                                             << "OptCollapse" << false;
    QTest::newRow("questionnaire, neither") << "m.que"
                                            << "" << false;
    QTest::newRow("experiment, expand") << "m.exp"
                                        << "OptExpand" << false;
}

void TestGridPrinting::multiLineRows()
{
    QFETCH(QString, file);
    QFETCH(QString, option);
    QFETCH(bool, expanded);
    PrintingTestEnvironment env;
    const QString lines = QStringLiteral("one\ntwo\nthree\nfour");
    const QString path =
        file.endsWith(QLatin1String("que"))
            ? env.createDocument(file,
                                 {{{QStringLiteral("QuestionNumber"), 1}, {QStringLiteral("QuestionWording"), lines}},
                                  {{QStringLiteral("QuestionNumber"), 2}}})
            : env.createDocument(file, {{{QStringLiteral("Condition"), lines}}});
    frmDocument *window = env.open(path);
    editor::DocumentGrid *grid = window->Spread1();
    const int standard = window->DefaultRowHeight();
    printFromDialog(env, [option](QWidget *dialog) {
        if (!option.isEmpty())
            click(dialog, option.toLatin1().constData());
    });
    QCOMPARE(grid->rowHeight(0) > 1.5 * standard, expanded);
    if (window->DataRowCnt() > 1)
        QCOMPARE(grid->rowHeight(1), standard);
}

void TestGridPrinting::failedWriteIsReported()
{
    PrintingTestEnvironment env;
    env.open(env.questionnaire(QStringLiteral("few.que"), 2));
    const QString nowhere = QDir(env.documents()).filePath(QStringLiteral("missing/folder/grid.pdf"));
    env.printing.printer().setOutputFileName(nowhere);
    env.dialogs.clear();
    printFromDialog(env);
    QCOMPARE(env.dialogs.prompts().size(), 1);
    QVERIFY2(env.dialogs.prompts().first().startsWith(QStringLiteral("The document could not be printed to ")),
             qPrintable(env.dialogs.prompts().first()));
    QVERIFY(!QFile::exists(nowhere));
}

QTEST_MAIN(TestGridPrinting)
#include "tst_gridprinting.moc"
