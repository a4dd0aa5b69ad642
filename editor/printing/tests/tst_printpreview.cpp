#include "support/PrintingTestEnvironment.h"

#include "editor/documents/DocumentGrid.h"
#include "editor/documents/frmDocument.h"
#include "editor/printing/GridPrintSettings.h"
#include "editor/printing/frmPrintPreview.h"
#include "editor/shell/frmMain.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>

using editor::frmDocument;
using editor::frmPrintPreview;
using editor::GridPrintSettings;

namespace {

template <typename T> T *child(QWidget *window, const char *name)
{
    T *widget = window->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

QString counter(QWidget *preview)
{
    return child<QTableWidget>(preview, "fpSpread1")->item(0, frmPrintPreview::CounterColumn - 1)->text();
}

void clickButton(QWidget *preview, int column)
{
    PrintingTestEnvironment::clickToolbar(child<QTableWidget>(preview, "fpSpread1"), column);
}

// The caption colour and picture file of a toolbar button.
QColor caption(QWidget *preview, int column)
{
    return child<QTableWidget>(preview, "fpSpread1")->item(0, column - 1)->foreground().color();
}

QString picture(QWidget *preview, int column)
{
    return QFileInfo(child<QTableWidget>(preview, "fpSpread1")->item(0, column - 1)->data(Qt::UserRole + 1).toString())
        .fileName();
}

// A document whose grid prints `pages` pages: a long questionnaire with
// its page range set as the print dialog leaves it.
frmDocument *documentOfPages(PrintingTestEnvironment &env, int pages)
{
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("long.que"), 2000));
    GridPrintSettings &settings = GridPrintSettings::of(*window->Spread1());
    settings.Range = editor::PrintRange::PageRange;
    settings.FirstPage = 1;
    settings.LastPage = qint16(pages);
    return window;
}

} // namespace

class TestPrintPreview : public QObject
{
    Q_OBJECT
private slots:
    void pageSetupOpensWithTheWindowsDefaults();
    void badMarginAppliesNothing();
    void marginsLeavingNoRoomAreRefused_data();
    void marginsLeavingNoRoomAreRefused();
    void onePageHasBothButtonsDisabled();
    void counterAndSteps_data();
    void counterAndSteps();
    void sixPagesFromTheSetupButton();
    void escapeInPageSetupOpensThePreview();
    void setupFromThePreviewRefreshesIt();
    void zoomChosenWithoutAPreviewWaitsForTheNext();
    void printFromThePreviewClosesBoth();
    void previewFromTheDialogKeepsTheGridsSettings();
    void zoomToggles();
    void helpKey_data();
    void helpKey();
    void commandsWithoutADocument();
};

void TestPrintPreview::pageSetupOpensWithTheWindowsDefaults()
{
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("a.que"), 2));
    GridPrintSettings &settings = GridPrintSettings::of(*window->Spread1());
    settings.TopMargin = 1;
    settings.Orientation = 1;
    onModal([](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral(" Setup"));
        QCOMPARE(child<QLineEdit>(dialog, "pagemargin_2")->text(), QStringLiteral("0.00"));
        QVERIFY(child<QRadioButton>(dialog, "porientation_0")->isChecked());
        dialog->close();
    });
    env.main->mnuFilePageSetup_Click();
    settings.TopMargin = 1080;

    // A document opened since sets the zoom back to Page Height for all.
    env.context.PreviewZoomChoice = 3;
    frmDocument *fresh = env.open(env.questionnaire(QStringLiteral("b.que"), 2));
    QCOMPARE(env.context.PreviewZoomChoice, qint16(8));
    onModal([](QWidget *dialog) {
        QCOMPARE(child<QLineEdit>(dialog, "pagemargin_0")->text(), QStringLiteral("0.50"));
        QCOMPARE(child<QLineEdit>(dialog, "pagemargin_1")->text(), QStringLiteral("0.50"));
        QCOMPARE(child<QLineEdit>(dialog, "pagemargin_2")->text(), QStringLiteral("0.75"));
        QCOMPARE(child<QLineEdit>(dialog, "pagemargin_3")->text(), QStringLiteral("0.75"));
        QVERIFY(child<QRadioButton>(dialog, "porientation_1")->isChecked());
        auto *zoom = child<QComboBox>(dialog, "Combo1");
        QCOMPARE(zoom->count(), 14);
        QCOMPARE(zoom->currentText(), QStringLiteral("Page Height"));
        QTest::mouseClick(child<QPushButton>(dialog, "Command2_0"), Qt::LeftButton);
    });
    env.main->mnuFilePageSetup_Click();
    const GridPrintSettings &kept = GridPrintSettings::of(*fresh->Spread1());
    QCOMPARE(QList<qint32>({kept.LeftMargin, kept.RightMargin, kept.TopMargin, kept.BottomMargin}),
             QList<qint32>({720, 720, 1080, 1080}));
    QCOMPARE(kept.Orientation, qint16(2));
    QCOMPARE(env.context.PreviewZoomChoice, qint16(8));
}

void TestPrintPreview::badMarginAppliesNothing()
{
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("a.que"), 2));
    bool stayedOpen = false;
    onModal([&](QWidget *dialog) {
        auto *left = child<QLineEdit>(dialog, "pagemargin_0");
        auto *bottom = child<QLineEdit>(dialog, "pagemargin_3");
        left->selectAll();
        QTest::keyClicks(left, QStringLiteral("200"));
        QCOMPARE(left->text(), QStringLiteral("2.00"));
        bottom->selectAll();
        QTest::keyClick(bottom, Qt::Key_Delete);
        child<QRadioButton>(dialog, "porientation_0")->setChecked(true);
        child<QComboBox>(dialog, "Combo1")->setCurrentIndex(13);
        QTest::mouseClick(child<QPushButton>(dialog, "Command2_0"), Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        bottom->setText(QStringLiteral("1.00"));
        QTest::mouseClick(child<QPushButton>(dialog, "Command2_1"), Qt::LeftButton);
    });
    env.main->mnuFilePageSetup_Click();
    QVERIFY(stayedOpen);
    QCOMPARE(env.dialogs.prompts().size(), 1);
    const GridPrintSettings &settings = GridPrintSettings::of(*window->Spread1());
    QCOMPARE(settings.LeftMargin, 720);
    QCOMPARE(settings.Orientation, qint16(2));
    QCOMPARE(env.context.PreviewZoomChoice, qint16(8));
    QVERIFY(!env.printing.preview());
}

void TestPrintPreview::marginsLeavingNoRoomAreRefused_data()
{
    // Left, right, top, bottom; the margins hold on Letter and on A4 alike
    // (11 and 11.69 inches by 8.5 and 8.27).
    QTest::addColumn<QString>("texts");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<bool>("refused");
    QTest::newRow("9.99 left and right") << QStringLiteral("9.99 9.99 0.75 0.75") << false << true;
    QTest::newRow("5 left and right, landscape") << QStringLiteral("5.00 5.00 0.75 0.75") << false << false;
    QTest::newRow("4.5 left and right, landscape") << QStringLiteral("4.50 4.50 0.75 0.75") << false << false;
    QTest::newRow("4.5 left and right, portrait") << QStringLiteral("4.50 4.50 0.75 0.75") << true << true;
    QTest::newRow("4.5 top and bottom, landscape") << QStringLiteral("0.50 0.50 4.50 4.50") << false << true;
    QTest::newRow("4.5 top and bottom, portrait") << QStringLiteral("0.50 0.50 4.50 4.50") << true << false;
}

// Margins are refused, as a box that is no number is, when they leave no
// room on the paper; others are taken.
void TestPrintPreview::marginsLeavingNoRoomAreRefused()
{
    QFETCH(QString, texts);
    const QStringList margins = texts.split(u' ');
    QFETCH(bool, portrait);
    QFETCH(bool, refused);
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("a.que"), 2));
    bool stayedOpen = false;
    onModal([&](QWidget *dialog) {
        for (int i = 0; i < 4; ++i) {
            auto *box = child<QLineEdit>(dialog, QStringLiteral("pagemargin_%1").arg(i).toLatin1().constData());
            box->selectAll();
            QTest::keyClicks(box, QString(margins.at(i)).remove(u'.'));
            QCOMPARE(box->text(), margins.at(i));
        }
        child<QRadioButton>(dialog, portrait ? "porientation_0" : "porientation_1")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(dialog, "Command2_0"), Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        if (stayedOpen)
            QTest::mouseClick(child<QPushButton>(dialog, "Command2_1"), Qt::LeftButton);
    });
    env.main->mnuFilePageSetup_Click();
    QCOMPARE(stayedOpen, refused);
    QCOMPARE(env.dialogs.prompts().size(), refused ? 1 : 0);
    const GridPrintSettings &settings = GridPrintSettings::of(*window->Spread1());
    if (refused) {
        QVERIFY2(env.dialogs.prompts().first().startsWith(QStringLiteral("The page margins leave no room")),
                 qPrintable(env.dialogs.prompts().first()));
        QCOMPARE(QList<qint32>({settings.LeftMargin, settings.RightMargin, settings.TopMargin, settings.BottomMargin}),
                 QList<qint32>({720, 720, 1080, 1080}));
    } else {
        QCOMPARE(settings.LeftMargin, qint32(std::lround(margins.at(0).toDouble() * 1440)));
        QCOMPARE(settings.TopMargin, qint32(std::lround(margins.at(2).toDouble() * 1440)));
        QCOMPARE(settings.Orientation, qint16(portrait ? 1 : 2));
    }
}

void TestPrintPreview::onePageHasBothButtonsDisabled()
{
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("a.que"), 3));
    // Four columns fit on one page.
    for (int c = 6; c <= window->MaxCols(); ++c)
        window->Spread1()->setColumnHidden(c - 1, true);
    QStringList seen;
    onModal([&](QWidget *preview) {
        QCOMPARE(preview->windowTitle(), QStringLiteral(" Print Preview"));
        QCOMPARE(counter(preview), QStringLiteral("Page 1 of 1"));
        for (int column : {int(frmPrintPreview::NextColumn), int(frmPrintPreview::PreviousColumn)})
            QCOMPARE(caption(preview, column), QColor(128, 128, 128));
        QCOMPARE(caption(preview, frmPrintPreview::ZoomColumn), QColor(Qt::black));
        seen << picture(preview, frmPrintPreview::NextColumn) << picture(preview, frmPrintPreview::PreviousColumn)
             << picture(preview, frmPrintPreview::CloseColumn);
        auto *toolbar = child<QTableWidget>(preview, "fpSpread1");
        QVERIFY(!toolbar->item(0, frmPrintPreview::NextColumn - 1)->icon().isNull());
        QVERIFY(toolbar->item(0, frmPrintPreview::NextColumn - 1)->toolTip().isEmpty());
        QCOMPARE(toolbar->item(0, frmPrintPreview::ZoomColumn - 1)->toolTip(), QStringLiteral("Zoom"));
        clickButton(preview, frmPrintPreview::NextColumn);
        QCOMPARE(counter(preview), QStringLiteral("Page 1 of 1"));
        clickButton(preview, frmPrintPreview::CloseColumn);
    });
    env.main->mnuFilePrintPreview_Click();
    QCOMPARE(seen, list({"RIGHTDIS.BMP", "LEFTDIS.BMP", "CLOSE.BMP"}));
    QVERIFY(!env.printing.preview());
}

void TestPrintPreview::counterAndSteps_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("steps"); // "N" Next, "P" Previous, then the counter
    QTest::newRow("three pages") << 3
                                 << list({"N", "Page 2 of 3", "N", "Page 3 of 3", "N", "Page 3 of 3", "P",
                                          "Page 2 of 3", "P", "Page 1 of 3", "P", "Page 1 of 3"});
    QTest::newRow("two pages") << 2 << list({"P", "Page 1 of 2", "N", "Page 2 of 2", "N", "Page 2 of 2"});
}

void TestPrintPreview::counterAndSteps()
{
    QFETCH(int, pages);
    QFETCH(QStringList, steps);
    PrintingTestEnvironment env;
    documentOfPages(env, pages);
    QStringList counters;
    onModal([&](QWidget *preview) {
        counters << counter(preview);
        for (int i = 0; i < steps.size(); i += 2) {
            clickButton(preview, steps.at(i) == QLatin1String("N") ? frmPrintPreview::NextColumn
                                                                   : frmPrintPreview::PreviousColumn);
            counters << counter(preview);
        }
        preview->close();
    });
    env.main->mnuFilePrintPreview_Click();
    QStringList expected{QStringLiteral("Page 1 of ") + QString::number(pages)};
    for (int i = 1; i < steps.size(); i += 2)
        expected << steps.at(i);
    QCOMPARE(counters, expected);
}

void TestPrintPreview::sixPagesFromTheSetupButton()
{
    PrintingTestEnvironment env;
    documentOfPages(env, 20);
    QStringList counters;
    int sheets = 0;
    bool nextDisabled = false;
    onModal([&](QWidget *preview) {
        onModal([](QWidget *setup) {
            child<QComboBox>(setup, "Combo1")->setCurrentIndex(13);
            QCOMPARE(child<QComboBox>(setup, "Combo1")->currentText(), QStringLiteral("Six Pages"));
            QTest::mouseClick(child<QPushButton>(setup, "Command2_0"), Qt::LeftButton);
        });
        clickButton(preview, frmPrintPreview::SetupColumn);
        sheets = child<QPrintPreviewWidget>(preview, "fpSpreadPreview1")->pageCount();
        for (int i = 0; i < 4; ++i) {
            clickButton(preview, frmPrintPreview::NextColumn);
            counters << counter(preview);
        }
        nextDisabled = caption(preview, frmPrintPreview::NextColumn) == QColor(128, 128, 128);
        clickButton(preview, frmPrintPreview::PreviousColumn);
        counters << counter(preview);
        preview->close();
    });
    env.main->mnuFilePrintPreview_Click();
    QCOMPARE(sheets, 4); // 20 pages, six to a sheet
    QCOMPARE(counters, list({"Page 7 of 20", "Page 13 of 20", "Page 19 of 20", "Page 19 of 20", "Page 13 of 20"}));
    QVERIFY(nextDisabled);
    QCOMPARE(env.context.PreviewZoomChoice, qint16(13));
}

void TestPrintPreview::escapeInPageSetupOpensThePreview()
{
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("a.que"), 2));
    bool previewShown = false;
    bool setupStillOpen = false;
    onModal([&](QWidget *setup) {
        onModal([&](QWidget *preview) {
            previewShown = qobject_cast<frmPrintPreview *>(preview) != nullptr;
            setupStillOpen = setup->isVisible();
            preview->close();
        });
        QTest::keyClick(child<QLineEdit>(setup, "pagemargin_0"), Qt::Key_Escape);
        setup->close();
    });
    env.main->mnuFilePageSetup_Click();
    QVERIFY(previewShown);
    QVERIFY(setupStillOpen);
    QVERIFY(!window->Spread1()->isColumnHidden(1));
}

void TestPrintPreview::setupFromThePreviewRefreshesIt()
{
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("long.que"), 600));
    for (int c = 6; c <= window->MaxCols(); ++c)
        window->Spread1()->setColumnHidden(c - 1, true);
    QString before, after;
    onModal([&](QWidget *preview) {
        before = counter(preview);
        onModal([](QWidget *setup) {
            child<QRadioButton>(setup, "porientation_0")->setChecked(true);
            QTest::mouseClick(child<QPushButton>(setup, "Command2_0"), Qt::LeftButton);
        });
        clickButton(preview, frmPrintPreview::SetupColumn);
        after = counter(preview);
        preview->close();
    });
    env.main->mnuFilePrintPreview_Click();
    // Portrait pages hold more rows than landscape ones.
    const int rowHeight = window->Spread1()->rowHeight(0);
    const int header = window->Spread1()->horizontalHeader()->sizeHint().height();
    auto pages = [&](double inches) -> QString {
        return QStringLiteral("Page 1 of ") +
               QString::number(int(std::ceil(600.0 / int((inches * 96 - header) / rowHeight))));
    };
    QCOMPARE(before, pages(7.0));
    QCOMPARE(after, pages(9.5));
}

void TestPrintPreview::zoomChosenWithoutAPreviewWaitsForTheNext()
{
    PrintingTestEnvironment env;
    documentOfPages(env, 5);
    onModal([](QWidget *setup) {
        child<QComboBox>(setup, "Combo1")->setCurrentIndex(10);
        QTest::mouseClick(child<QPushButton>(setup, "Command2_0"), Qt::LeftButton);
    });
    env.main->mnuFilePageSetup_Click();
    QVERIFY(env.printing.preview());
    QVERIFY(!env.printing.preview()->isVisible());
    QCOMPARE(env.context.PreviewZoomChoice, qint16(10));

    QList<int> sheets;
    for (int opening = 0; opening < 2; ++opening) {
        onModal([&](QWidget *preview) {
            sheets << child<QPrintPreviewWidget>(preview, "fpSpreadPreview1")->pageCount();
            preview->close();
        });
        env.main->mnuFilePrintPreview_Click();
    }
    // Two pages to a sheet, then the preview's own opening view of one.
    QCOMPARE(sheets, QList<int>({3, 5}));
}

void TestPrintPreview::printFromThePreviewClosesBoth()
{
    PrintingTestEnvironment env;
    env.open(env.questionnaire(QStringLiteral("a.que"), 2));
    bool previewOpenUnderDialog = false;
    onModal([&](QWidget *preview) {
        onModal([&](QWidget *dialog) {
            previewOpenUnderDialog = preview->isVisible();
            QCOMPARE(dialog->objectName(), QStringLiteral("frmPrintDlg"));
            QTest::mouseClick(child<QPushButton>(dialog, "Command2"), Qt::LeftButton);
        });
        clickButton(preview, frmPrintPreview::PrintColumn);
    });
    env.main->mnuFilePrintPreview_Click();
    QVERIFY(previewOpenUnderDialog);
    QVERIFY(!env.printing.preview());
    QVERIFY(PrintingTestEnvironment::pdfPages(env.pdf()) > 0);
}

void TestPrintPreview::previewFromTheDialogKeepsTheGridsSettings()
{
    PrintingTestEnvironment env;
    frmDocument *window = env.open(env.questionnaire(QStringLiteral("a.que"), 2));
    bool previewed = false;
    onModal([&](QWidget *dialog) {
        child<QAbstractButton>(dialog, "Check1_0")->setChecked(false);
        onModal([&](QWidget *preview) {
            previewed = true;
            preview->close();
        });
        QTest::mouseClick(child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(child<QPushButton>(dialog, "Command3"), Qt::LeftButton);
    });
    env.main->mnuFilePrint_Click();
    QVERIFY(previewed);
    QVERIFY(GridPrintSettings::of(*window->Spread1()).ColumnHeaders);
    QVERIFY(!QFile::exists(env.pdf()));
}

void TestPrintPreview::zoomToggles()
{
    PrintingTestEnvironment env;
    env.open(env.questionnaire(QStringLiteral("a.que"), 2));
    qreal opening = 0, zoomed = 0, back = 0;
    onModal([&](QWidget *preview) {
        auto *control = child<QPrintPreviewWidget>(preview, "fpSpreadPreview1");
        opening = control->zoomFactor();
        clickButton(preview, frmPrintPreview::ZoomColumn);
        zoomed = control->zoomFactor();
        clickButton(preview, frmPrintPreview::ZoomColumn);
        back = control->zoomFactor();
        preview->close();
    });
    env.main->mnuFilePrintPreview_Click();
    QVERIFY(zoomed > opening);
    QCOMPARE(back, opening);
}

void TestPrintPreview::helpKey_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("print dialog") << "mnuFilePrint";
    QTest::newRow("page setup") << "mnuFilePageSetup";
    QTest::newRow("preview") << "mnuFilePrintPreview";
    QTest::newRow("column chooser") << "mnuViewFields";
}

void TestPrintPreview::helpKey()
{
    QFETCH(QString, command);
    PrintingTestEnvironment env;
    env.open(env.questionnaire(QStringLiteral("a.que"), 2));
    env.launcher.opened.clear();
    onModal([](QWidget *window) {
        // A window's keys reach its shortcuts once it is the active window.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_F1);
        window->close();
    });
    env.main->menuItem(command)->trigger();
    QCOMPARE(env.launcher.opened.size(), 1);
    QVERIFY2(env.launcher.opened.first().endsWith(QLatin1String("help/html/ql_printing.htm")),
             qPrintable(env.launcher.opened.first()));
}

void TestPrintPreview::commandsWithoutADocument()
{
    PrintingTestEnvironment env;
    for (const char *command : {"mnuFilePrint", "mnuFilePageSetup", "mnuFilePrintPreview"})
        env.main->menuItem(QString::fromLatin1(command))->trigger();
    QVERIFY(env.dialogs.prompts().isEmpty());
    QVERIFY(!env.printing.preview());
    env.main->menuItem(QStringLiteral("mnuViewFields"))->trigger();
    QCOMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("You must open a file first.")});
}

QTEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
