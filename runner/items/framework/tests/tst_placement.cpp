// Placement on the main window's area, proportional layout, pointer rule, twips.
#include "support/FrameworkFixture.h"
#include "support/TestItemWindow.h"

#include "runner/engine/Twips.h"
#include "runner/items/framework/FrameworkState.h"
#include "runner/items/framework/ItemPlacement.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

using namespace runner::engine;
using namespace runner::items;

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void twipsConversion_data();
    void twipsConversion();
    void twipsFollowTheScreen();
    void scaling_data();
    void scaling();
    void maximisedMainWindow();
    void pointerRule_data();
    void pointerRule();
};

void TestPlacement::twipsConversion_data()
{
    QTest::addColumn<double>("perPixel");
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("design width at 96 dpi") << 15.0 << 9600.0 << 640;
    QTest::newRow("design height at 96 dpi") << 15.0 << 7200.0 << 480;
    QTest::newRow("at 120 dpi") << 12.0 << 9600.0 << 800;
    QTest::newRow("rounds to nearest") << 15.0 << 22.0 << 1;
    QTest::newRow("negative") << 15.0 << -30.0 << -2;
}

void TestPlacement::twipsConversion()
{
    QFETCH(double, perPixel);
    QFETCH(double, twips);
    QFETCH(int, pixels);
    Twips::setPerPixel(perPixel, perPixel);
    QCOMPARE(Twips::toPixelsX(twips), pixels);
    QCOMPARE(Twips::toPixelsY(twips), pixels);
    QCOMPARE(Twips::fromPixelsX(pixels), pixels * perPixel);
    Twips::setPerPixel(0, 0);
}

void TestPlacement::twipsFollowTheScreen()
{
    Twips::setPerPixel(0, 0);
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(Twips::perPixelX(), 1440.0 / screen->logicalDotsPerInchX());
    QCOMPARE(Twips::perPixelY(), 1440.0 / screen->logicalDotsPerInchY());
}

void TestPlacement::scaling_data()
{
    QTest::addColumn<int>("widthFactor");
    QTest::addColumn<int>("heightFactor");
    QTest::newRow("design size") << 1 << 1;
    QTest::newRow("twice the design size") << 2 << 2;
    QTest::newRow("twice the width only") << 2 << 1;
    QTest::newRow("twice the height only") << 1 << 2;
}

void TestPlacement::scaling()
{
    QFETCH(int, widthFactor);
    QFETCH(int, heightFactor);
    FrameworkFixture f;
    SessionState &s = Session();
    s.Geometry.Width = qint16(9600 * widthFactor);
    s.Geometry.Height = qint16(7200 * heightFactor);
    s.Geometry.Left = 150;
    s.Geometry.Top = 300;
    TestItemWindow window;
    QFont font = window.question->font();
    font.setPointSizeF(14);
    window.question->setFont(font);
    auto *box = new QLineEdit(window.Picture1());
    box->setObjectName(QStringLiteral("txAnswer"));
    box->setGeometry(100, 200, 300, 30);
    font.setPointSizeF(10);
    box->setFont(font);
    auto *video = new QWidget(window.Picture1());
    video->setObjectName(QStringLiteral("Ovidane1"));
    video->setGeometry(10, 20, 160, 120);
    const QRect question = window.question->geometry();

    window.SetActiveItemForm();
    ItemPlacement::PlaceItemForm();

    QCOMPARE(s.CurrentItemForm.data(), &window);
    QCOMPARE(window.size(), QSize(640 * widthFactor, 480 * heightFactor));
    QCOMPARE(window.mapToGlobal(QPoint()), QPoint(10, 20));
    QCOMPARE(box->geometry(), QRect(100 * widthFactor, 200 * heightFactor, 300 * widthFactor, 30 * heightFactor));
    QCOMPARE(window.question->geometry(), QRect(question.x() * widthFactor, question.y() * heightFactor,
                                                question.width() * widthFactor, question.height() * heightFactor));
    QCOMPARE(window.Picture1()->size(), window.size());
    // Fonts follow the height only.
    QCOMPARE(box->font().pointSizeF(), 10.0 * heightFactor);
    QCOMPARE(window.question->font().pointSizeF(), 14.0 * heightFactor);
    QCOMPARE(ItemPlacement::FontScaleFactor(), float(heightFactor));
    // The video control places itself.
    QCOMPARE(video->geometry(), QRect(10, 20, 160, 120));
    QCOMPARE(FrameworkState::instance().RecordedFormHeight, 7200.0);
}

void TestPlacement::maximisedMainWindow()
{
    FrameworkFixture f;
    Session().Geometry.WindowState = 2;
    Session().Geometry.Width = 1500; // refused by a maximised window
    TestItemWindow window;
    window.SetActiveItemForm();
    const QRect area = window.screen()->geometry();
    ItemPlacement::PlaceItemForm();
    QVERIFY(window.windowState() & Qt::WindowFullScreen);
    QCOMPARE(window.size(), area.size());
    QCOMPARE(window.Bar1()->width(), area.width());
    QCOMPARE(window.Bar1()->y() + window.Bar1()->height(), area.height());
}

void TestPlacement::pointerRule_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("fileCode");
    QTest::addColumn<QString>("itemCode");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("item hides") << 2 << ""
                                << "-mouse" << 1 << -1;
    QTest::newRow("capitals hide too") << 2 << ""
                                       << "-MOUSE" << 1 << -1;
    QTest::newRow("second hide changes nothing") << 2 << ""
                                                 << "-mouse" << -1 << -1;
    QTest::newRow("item shows") << 3 << ""
                                << "+mouse" << -1 << 1;
    QTest::newRow("anything beside the word does nothing") << 2 << ""
                                                           << "-mouse x" << 1 << 1;
    QTest::newRow("item 1: file hides, item shows") << 1 << "-mouse"
                                                    << "+mouse" << 1 << 1;
    QTest::newRow("item 1: file code alone") << 1 << "-mouse"
                                             << "" << 1 << -1;
    QTest::newRow("item 2 ignores the file") << 2 << "-mouse"
                                             << "" << 1 << 1;
    QTest::newRow("file level") << 0 << "-mouse"
                                << "+mouse" << 1 << -1;
    QTest::newRow("negative item: no sources") << -1 << "-mouse"
                                               << "-mouse" << 1 << 1;
}

void TestPlacement::pointerRule()
{
    QFETCH(int, item);
    QFETCH(QString, fileCode);
    QFETCH(QString, itemCode);
    QFETCH(int, before);
    QFETCH(int, after);
    FrameworkFixture f;
    Session().CurrentItem = qint16(item);
    Session().FileList[1].ComLinePar = fileCode;
    for (int i = 1; i <= 5; ++i)
        f.item(i).ComLinePar = itemCode;
    if (before == -1)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    Session().CursorState = qint16(before);
    ItemPlacement::applyPointerRule(ItemPlacement::pointerSources());
    QCOMPARE(int(Session().CursorState), after);
    const bool hidden =
        QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor;
    QCOMPARE(hidden, after == -1);
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
