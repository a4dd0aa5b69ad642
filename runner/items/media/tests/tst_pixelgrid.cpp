// The pixel-grid help screens: marks on their pixels in the question font,
// the picture at top 100 and left 200, the window on the main window, on a
// real X server without a window manager.
#include "MediaTestEnvironment.h"

#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/items/media/PixelGridWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

class TestPixelGrid : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Session() = SessionState();
        Twips::setPerPixel(15, 15);
    }
    void cleanup() { Twips::setPerPixel(0, 0); }
    void marksAndPicture_data();
    void marksAndPicture();
    void followsTheMainWindow_data();
    void followsTheMainWindow();
};

void TestPixelGrid::marksAndPicture_data()
{
    QTest::addColumn<bool>("sizing");
    QTest::newRow("fPixels") << false;
    QTest::newRow("fPixels2") << true;
}

void TestPixelGrid::marksAndPicture()
{
    QFETCH(bool, sizing);
    PreferenceSet &preferences = Session().Preferences;
    preferences.QuestionFont.Name = u"DejaVu Serif"_s;
    preferences.QuestionFont.Size = 20;
    preferences.QuestionFont.Bold = true;
    preferences.QuestionTextColour = 0x0000FF; // red
    preferences.QuestionBackColour = 0x00FF00; // green
    QPointer<PixelGridWindow> window =
        sizing ? static_cast<PixelGridWindow *>(new fPixels2) : static_cast<PixelGridWindow *>(new fPixels);
    QWidget main;
    main.setGeometry(10, 20, 800, 600);
    window->Load(&main);
    QCOMPARE(window->windowTitle(), sizing ? u" Sizing Movies and Images"_s : u"Setting Location Points"_s);
    QCOMPARE(window->Picture1()->size(), QSize(9285 / 15, 6465 / 15));
    QCOMPARE(window->Picture1()->palette().color(QPalette::Window), QColor(0, 255, 0));
    QVERIFY(!window->Label1(0)->isVisible());
    for (int i = 1; i <= 15; ++i) {
        QLabel *mark = window->Label1(i);
        const QPoint expected = i <= 7 ? QPoint(0, 100 * i) : QPoint(100 * (i - 7), 0);
        QCOMPARE(mark->pos(), expected);
        QCOMPARE(mark->text(), QString::number(i <= 7 ? 100 * i : 100 * (i - 7)));
        QCOMPARE(mark->font().family(), u"DejaVu Serif"_s);
        QCOMPARE(mark->font().pointSizeF(), 20.0);
        QVERIFY(mark->font().bold());
        QCOMPARE(mark->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }
    auto *picture = window->Picture1()->findChild<QLabel *>(u"Image1"_s);
    QCOMPARE(picture->geometry(), QRect(200, 100, 300, 300));
    QTest::mouseClick(window->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!window);
}

void TestPixelGrid::followsTheMainWindow_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

void TestPixelGrid::followsTheMainWindow()
{
    QFETCH(bool, maximised);
    // A white main window; the help window's own colour is black.
    QWidget main;
    main.setAutoFillBackground(true);
    QPalette white = main.palette();
    white.setColor(QPalette::Window, Qt::white);
    main.setPalette(white);
    main.setGeometry(30, 40, 700, 500);
    if (maximised)
        main.showMaximized();
    else
        main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QRect covered = main.geometry();
    auto *window = new fPixels;
    window->Load(&main);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (maximised)
        QVERIFY(window->windowState() & Qt::WindowMaximized);
    // No window manager maximises either window: the help window covers
    // the main window where it is.
    QTRY_COMPARE(window->windowHandle()->geometry(), covered);
    const auto shown = [](QPoint at) {
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(at);
    };
    QTRY_COMPARE(shown(covered.bottomRight() - QPoint(2, 2)), QColor(Qt::black));
    // The picture area keeps its design size whatever the window's.
    QCOMPARE(window->Picture1()->size(), QSize(9285 / 15, 6465 / 15));
    window->close();
}

MEDIA_TEST_MAIN(TestPixelGrid)
#include "tst_pixelgrid.moc"
