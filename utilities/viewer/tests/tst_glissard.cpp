// The fixtures and expectations below are plain ASCII.
#undef QT_NO_CAST_FROM_ASCII
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ScriptedDialogService.h"
#include "utilities/viewer/RatingData.h"
#include "utilities/viewer/fPlot.h"
#include "utilities/viewer/frmMDI.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace glissard;

using platform::ScriptedDialogService;

namespace {

// One rating as the runner writes it; a rating without seconds leaves its line open.
QByteArray rating(const QByteArray &subject, const QByteArray &condition, const QList<double> &values, int low = 1,
                  int high = 9)
{
    QByteArray text = subject + "," + condition + ",'12/27/2026','10:00:00'," + QByteArray::number(low) + "," +
                      QByteArray::number(high) + "," + QByteArray::number(values.size()) + ",";
    for (int i = 0; i < values.size(); ++i)
        text += (values.at(i) == -1 ? QByteArray("-1") : QByteArray::number(values.at(i), 'f', 2)) +
                (i + 1 < values.size() ? "," : "\r\n");
    return text;
}

QStringList texts(const QListWidget *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

} // namespace

// The viewer driven as a user meets it: files opened through the menu, checks
// and range edits in the plot window, the values read back from its boxes.
class TestGlissard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reading_data();
    void reading();
    void rangeStatistics_data();
    void rangeStatistics();
    void meansOfTheCheckedRatings();
    void rangeEditsAndSteps();
    void upperBelowLowerResets();
    void copyPutsTheRowOnTheClipboard();
    void windowsTagsAndLastPath();
    void chartShowsTheMeanCurve();
    void valueRowGrowsWithTheWindow();

private:
    fPlot *open(frmMDI &window, const QByteArray &content);
    QLineEdit *box(fPlot *plot, const char *name) { return plot->findChild<QLineEdit *>(name); }
    QListWidget *list(fPlot *plot, int element)
    {
        return plot->findChild<QListWidget *>(QStringLiteral("listSubjects%1").arg(element));
    }
    void retype(QLineEdit *edit, const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QStringList messages() const
    {
        QStringList shown;
        for (const auto &box : m_dialogs.shown()) {
            if (box.kind == ScriptedDialogService::Shown::Message)
                shown << box.prompt;
        }
        return shown;
    }

    QTemporaryDir m_dir;
    ScriptedDialogService m_dialogs;
    std::unique_ptr<platform::ScopedDialogService> m_scope;
    int m_files = 0;
};

void TestGlissard::init()
{
    m_dialogs.clear();
    m_scope = std::make_unique<platform::ScopedDialogService>(&m_dialogs);
    platform::SettingsStore::setRoot(m_dir.filePath(QStringLiteral("settings%1").arg(m_files)));
    platform::PathHelper::setProgramFolder(m_dir.path());
}

void TestGlissard::cleanup()
{
    m_scope.reset();
    platform::SettingsStore::setRoot({});
    platform::PathHelper::setProgramFolder({});
}

fPlot *TestGlissard::open(frmMDI &window, const QByteArray &content)
{
    const QString path = m_dir.filePath(QStringLiteral("r%1_online.csv").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(content);
    file.close();
    m_dialogs.queueText(path);
    window.findChild<QAction *>("mnuFOpen")->trigger();
    return window.plots().isEmpty() ? nullptr : window.plots().last();
}

void TestGlissard::reading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("maxSeconds");
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("error"); // start of the message, empty when none

    QFile three(QStringLiteral(SUITE_TEST_DATA "/three_online.csv"));
    QVERIFY(three.open(QIODevice::ReadOnly));
    QTest::newRow("10, 12 and 8 seconds; conditions 2, 1, 2")
        << three.readAll() << 12 << QList<int>{10, 12, 8} << QStringList{"!All", "2", "1"} << QString();
    QTest::newRow("a rating without seconds shares the next one's line")
        << rating("7", "a", {}) + rating("8", "b", {3, 4}) + rating("9", "a", {}) << 2 << QList<int>{0, 2, 0}
        << QStringList{"!All", "a", "b"} << QString();
    QTest::newRow("ratings after an empty line are read") << rating("7", "a", {1}) + "\r\n" + rating("8", "a", {2}) << 1
                                                          << QList<int>{1, 1} << QStringList{"!All", "a"} << QString();
    QTest::newRow("trailing commas and LF line ends")
        << QByteArray("7,a,'d','t',1,5,2,1.00,2.00,\n8,a,'d','t',1,5,1,3.00,\n") << 2 << QList<int>{2, 1}
        << QStringList{"!All", "a"} << QString();
    QTest::newRow("quoted condition with a comma")
        << rating("7", "\"x, y\"", {1}) << 1 << QList<int>{1} << QStringList{"!All", "x, y"} << QString();
    QTest::newRow("a torn last rating keeps the ones before")
        << rating("7", "a", {1, 2}) + "8,a,'d','t',1,5,3,1.00," << 2 << QList<int>{2} << QStringList{"!All", "a"}
        << "Error 62. Input past end of file";
    QTest::newRow("a value that is no number")
        << rating("7", "a", {1}) + "8,a,'d','t',1,5,1,x\r\n"
        << 1 << QList<int>{1} << QStringList{"!All", "a"} << "Error 13. Type mismatch in rating 2: 'x'";
    QTest::newRow("an empty file") << QByteArray() << 0 << QList<int>{} << QStringList{"!All"} << QString();
}

void TestGlissard::reading()
{
    QFETCH(QByteArray, content);
    QFETCH(int, maxSeconds);
    QFETCH(QList<int>, seconds);
    QFETCH(QStringList, conditions);
    QFETCH(QString, error);
    frmMDI window;
    fPlot *plot = open(window, content);
    QVERIFY(plot);
    QCOMPARE(plot->file().MaxSeconds, maxSeconds);
    QList<int> read;
    QStringList entries{"!All"};
    for (const RatingLine &line : plot->file().Lines) {
        read << line.Seconds;
        QCOMPARE(line.Values.size(), line.Seconds);
        entries << QStringLiteral("%1. Subj %2").arg(line.Index).arg(line.Subject);
    }
    QCOMPARE(read, seconds);
    QCOMPARE(texts(list(plot, 0)), conditions);
    QCOMPARE(texts(list(plot, 1)), entries);
    const QStringList shown = messages();
    QCOMPARE(shown.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty())
        QVERIFY2(shown.first().startsWith(error), qPrintable(shown.first()));
    if (maxSeconds > 0) {
        QCOMPARE(box(plot, "txtRange1")->text(), "1");
        QCOMPARE(box(plot, "txtRange2")->text(), QString::number(maxSeconds));
        QCOMPARE(list(plot, 1)->item(0)->checkState(), Qt::Checked);
        QCOMPARE(list(plot, 1)->item(list(plot, 1)->count() - 1)->checkState(), Qt::Checked);
    }
}

void TestGlissard::rangeStatistics_data()
{
    QTest::addColumn<QList<double>>("mean"); // NaN: no rating has data there
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("average");
    QTest::addColumn<QString>("stdev");
    const double none = std::nan("");
    QTest::newRow("exact sums") << QList<double>{1.4, 1.4, 1.4} << 1 << 3 << "1.40\t1.40\t1.40\t"
                                << "1.40"
                                << "0.00";
    QTest::newRow("below one without a leading zero") << QList<double>{0.5, 0, 2.5} << 1 << 3 << ".50\t.00\t2.50\t"
                                                      << "1.00"
                                                      << "1.32";
    QTest::newRow("a second without data is an empty cell, left out")
        << QList<double>{2, none, 4} << 1 << 3 << "2.00\t\t4.00\t"
        << "3.00"
        << "1.41";
    QTest::newRow("one value has no deviation") << QList<double>{2, 3} << 2 << 2 << "3.00\t"
                                                << "3.00"
                                                << " ";
}

void TestGlissard::rangeStatistics()
{
    QFETCH(QList<double>, mean);
    QFETCH(int, from);
    QFETCH(int, to);
    const RangeStats stats = rangeStats(mean, from, to);
    QTEST(stats.row, "row");
    QTEST(stats.mean, "average");
    QTEST(stats.stdev, "stdev");
}

void TestGlissard::meansOfTheCheckedRatings()
{
    frmMDI window;
    window.show();
    fPlot *plot = open(window, rating("1", "1", {2, 4, 6}) + rating("2", "1", {4, 4, 4}) +
                                   rating("3", "2", {9, -1, 9}) + rating("4", "2", {7, -1, 1}));
    QVERIFY(plot);
    // All four: "-1" seconds are left out, not averaged in.
    QCOMPARE(box(plot, "Text3")->text(), "5.50\t4.00\t5.00\t");
    QCOMPARE(box(plot, "Text1")->text(), "4.83");
    QCOMPARE(box(plot, "Text2")->text(), "0.76");

    QListWidget *conditions = list(plot, 0);
    conditions->item(2)->setCheckState(Qt::Unchecked); // condition 2
    QCOMPARE(plot->file().Mean, (QList<double>{3, 4, 5}));
    QCOMPARE(conditions->item(0)->checkState(), Qt::Checked);
    retype(box(plot, "txtRange1"), "2");
    QCOMPARE(box(plot, "Text3")->text(), "4.00\t5.00\t");
    QCOMPARE(box(plot, "Text1")->text(), "4.50");
    QCOMPARE(box(plot, "Text2")->text(), "0.71");

    // Unchecking one rating redraws without it; "!All" stays.
    QListWidget *ratings = list(plot, 1);
    ratings->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(box(plot, "Text3")->text(), "4.00\t4.00\t");
    QCOMPARE(ratings->item(0)->checkState(), Qt::Checked);

    // Nothing selected: zeros.
    ratings->item(2)->setCheckState(Qt::Unchecked);
    QCOMPARE(box(plot, "Text3")->text(), ".00\t.00\t");
    QCOMPARE(box(plot, "Text1")->text(), "0.00");

    // Checking "!All" again checks every entry of that list.
    ratings->item(0)->setCheckState(Qt::Unchecked);
    ratings->item(0)->setCheckState(Qt::Checked);
    QCOMPARE(ratings->item(2)->checkState(), Qt::Checked);
    QCOMPARE(box(plot, "Text3")->text(), "4.00\t5.00\t");
}

void TestGlissard::rangeEditsAndSteps()
{
    QList<double> thirty;
    for (int s = 1; s <= 30; ++s)
        thirty << s;
    frmMDI window;
    window.show();
    fPlot *plot = open(window, rating("1", "1", thirty));
    QVERIFY(plot);
    QLineEdit *low = box(plot, "txtRange1");
    QLineEdit *high = box(plot, "txtRange2");
    retype(high, "45");
    QCOMPARE(high->text(), "30");
    retype(low, "0");
    QCOMPARE(low->text(), "1");
    retype(low, "5x");
    QCOMPARE(low->text(), "5");
    retype(high, "6");
    QCOMPARE(box(plot, "Text3")->text(), "5.00\t6.00\t");

    const auto click = [plot](const char *name) {
        QTest::mouseClick(plot->findChild<QToolButton *>(name), Qt::LeftButton);
    };
    click("UpDown1_0_up"); // would meet the upper bound
    click("UpDown1_1_down");
    QCOMPARE(low->text() + "-" + high->text(), "5-6");
    click("UpDown1_1_up");
    click("UpDown1_0_down");
    QCOMPARE(low->text() + "-" + high->text(), "4-7");
    QCOMPARE(box(plot, "Text3")->text(), "4.00\t5.00\t6.00\t7.00\t");
    QCOMPARE(plot->chart()->axes(Qt::Horizontal).first()->property("min").toDouble(), 4.0);
    retype(low, "1");
    click("UpDown1_0_down");
    QCOMPARE(low->text(), "1");
    QVERIFY(messages().isEmpty());
}

void TestGlissard::upperBelowLowerResets()
{
    frmMDI window;
    window.show();
    fPlot *plot = open(window, rating("1", "1", {1, 2, 3, 4, 5, 6, 7, 8}));
    QVERIFY(plot);
    retype(box(plot, "txtRange1"), "5");
    retype(box(plot, "txtRange2"), "3"); // waits: an upper bound below the lower one is not applied
    QCOMPARE(box(plot, "Text3")->text(), "5.00\t6.00\t7.00\t8.00\t");
    list(plot, 1)->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(messages(), QStringList{"Upper Range must be greater than Lower Range"});
    QCOMPARE(box(plot, "txtRange1")->text(), "1");
    QCOMPARE(box(plot, "txtRange2")->text(), "8");
    QCOMPARE(box(plot, "Text3")->text(), ".00\t.00\t.00\t.00\t.00\t.00\t.00\t.00\t");
}

void TestGlissard::copyPutsTheRowOnTheClipboard()
{
    frmMDI window;
    window.show();
    fPlot *plot = open(window, rating("1", "1", {2, 4}));
    QVERIFY(plot);
    QTest::mouseClick(plot->findChild<QWidget *>("Command1"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), "2.00\t4.00\t");
    QCOMPARE(messages(), QStringList{"Plotted points can now be pasted into a spreadsheet or other application."});
}

void TestGlissard::windowsTagsAndLastPath()
{
    frmMDI window;
    window.show();
    fPlot *first = open(window, rating("1", "1", {2}));
    fPlot *second = open(window, rating("1", "1", {2}));
    QCOMPARE(first->tag(), 1);
    QCOMPARE(second->tag(), 2);
    QCOMPARE(second->windowTitle(), " " + second->file().FileName);
    QCOMPARE(m_dialogs.shown().first().folder, m_dir.path() + "/");
    window.area()->subWindowList().first()->close();
    QTRY_COMPARE(window.plots().size(), 1);
    QCOMPARE(window.plots().first()->tag(), 2);
    QCOMPARE(window.FileCount(), 2);

    // The folder of the last file chosen, with its separator, starts the next dialog.
    QDir(m_dir.path()).mkpath("sub");
    QFile::copy(second->file().FileName, m_dir.filePath("sub/q1_online.csv"));
    m_dialogs.clear();
    m_dialogs.queueText(m_dir.filePath("sub/q1_online.csv"));
    window.findChild<QAction *>("mnuFOpen")->trigger();
    QCOMPARE(platform::SettingsStore::GetSetting("Glissard", "Settings", "LastPath"), m_dir.filePath("sub/"));
    m_dialogs.clear();
    QTest::mouseDClick(window.area()->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(m_dialogs.shown().size(), 1);
    QCOMPARE(m_dialogs.shown().first().folder, m_dir.filePath("sub/"));
    QCOMPARE(window.FileCount(), 3); // the double click's dialog was cancelled
}

void TestGlissard::chartShowsTheMeanCurve()
{
    frmMDI window;
    window.resize(1000, 800);
    window.show();
    fPlot *plot = open(window, rating("1", "1", {2, 8, 4, -1, 6}, 0, 10));
    QVERIFY(plot);
    window.area()->subWindowList().first()->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLineSeries *series = plot->series();
    QCOMPARE(series->points(), (QList<QPointF>{{1, 2}, {2, 8}, {3, 4}, {5, 6}}));
    QPen pen = series->pen();
    pen.setWidth(5);
    pen.setColor(Qt::red);
    series->setPen(pen);
    QTRY_VERIFY(plot->chartView()->isVisible());
    const QImage image = plot->chartView()->grab().toImage();
    const auto redNear = [&image](QPointF at) {
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor c = image.pixelColor(int(at.x()) + dx, int(at.y()) + dy);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        }
        return false;
    };
    const qreal ratio = image.devicePixelRatio();
    for (const QPointF &point : series->points())
        QVERIFY2(redNear(plot->chart()->mapToPosition(point, series) * ratio),
                 qPrintable(QStringLiteral("point %1,%2").arg(point.x()).arg(point.y())));
    // Away from the curve: at the top of the scale above second 2 there is none.
    QVERIFY(!redNear(plot->chart()->mapToPosition(QPointF(1.5, 9.5), series) * ratio));
}

// Maximised, the window gives its width to the graph and to the row of
// plotted values, whose numbers would otherwise be cut.
void TestGlissard::valueRowGrowsWithTheWindow()
{
    frmMDI window;
    window.resize(1400, 900);
    window.show();
    QList<double> values;
    for (int s = 1; s <= 40; ++s)
        values << s % 9 + 0.25;
    fPlot *plot = open(window, rating("1", "1", values));
    QVERIFY(plot);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLineEdit *row = box(plot, "Text3");
    const int plotBefore = plot->width();
    const int rowBefore = row->width();
    const int graphBefore = plot->chartView()->width();
    window.area()->subWindowList().first()->showMaximized();
    QTRY_VERIFY(plot->width() > plotBefore + 400);
    const int grown = plot->width() - plotBefore;
    QVERIFY2(row->width() - rowBefore >= grown * 9 / 10, qPrintable(QStringLiteral("%1 to %2, the window %3 to %4")
                                                                        .arg(rowBefore)
                                                                        .arg(row->width())
                                                                        .arg(plotBefore)
                                                                        .arg(plot->width())));
    QVERIFY(plot->chartView()->width() - graphBefore >= grown * 9 / 10);
}

QTEST_MAIN(TestGlissard)
#include "tst_glissard.moc"
