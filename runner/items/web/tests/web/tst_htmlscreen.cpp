// The web-page item window as the participant sees it, on a private X
// server: grabs of the server's own picture of the screen.
#include "MediaTestEnvironment.h"
#include "support/FrameworkFixture.h"
#include "support/PageDriver.h"

#include "runner/items/web/fHtml.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QToolBar>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

QImage screenAt(const QRect &place)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels of `image` that stand out from `ground` as a caption's ink does.
int inkPixels(const QImage &image, QColor ground)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int difference = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                                   std::abs(c.blue() - ground.blue());
            ink += difference > 200;
        }
    return ink;
}

} // namespace

class TestHtmlScreen : public QObject
{
    Q_OBJECT

private slots:
    void browserButtonsShowTheirCaptions();
};

void TestHtmlScreen::browserButtonsShowTheirCaptions()
{
    FrameworkFixture fixture;
    // A full-screen main window on the 1024 by 768 screen: the browser
    // starts below the toolbar.
    SessionState &s = Session();
    s.Geometry.Width = 1024 * 15;
    s.Geometry.Height = 768 * 15;
    s.ScreenWidth = 1024 * 15;
    s.ScreenHeight = 768 * 15;
    s.Identity.ExperimentFolder = fixture.folder.path();
    writePage(fixture.folder.path(), u"page.htm"_s, u"<p id='text'>Hello</p>"_s);
    QFile browserTxt(QDir(fixture.folder.path()).filePath(u"browser.txt"_s));
    QVERIFY(browserTxt.open(QIODevice::WriteOnly));
    browserTxt.write("back forward true\r\n");
    browserTxt.close();
    fixture.present(1);
    fixture.item(1).Type = u"html"_s;
    s.PageFile = u"page.htm"_s;
    s.PageDuration = 0;

    // The pointer is nowhere near the toolbar: flat buttons show their
    // frames only under it.
    QCursor::setPos(QPoint(600, 500));
    QPointer<fHtml> window = new fHtml;
    window->Load();
    QVERIFY(pageWith(window->browser(), u"text"_s));
    QTRY_VERIFY(window->windowHandle() && window->windowHandle()->isExposed());
    QToolBar *toolbar = window->toolbar();
    QVERIFY(toolbar->isVisible());

    // The band (as far as the browser leaves it free) is not the window's
    // black, and each button's caption stands out from it.
    const QRect free =
        QRect(QPoint(0, 0), toolbar->size()).intersected(QRect(0, 0, toolbar->width(), window->browser()->y()));
    QVERIFY(free.height() > toolbar->height() / 2);
    const QRect band(toolbar->mapToGlobal(QPoint(0, 0)), free.size());
    QTRY_VERIFY_WITH_TIMEOUT(screenAt(band).pixelColor(band.width() - 2, band.height() / 2) != QColor(Qt::black), 3000);
    const QColor ground = screenAt(band).pixelColor(band.width() - 2, band.height() / 2);
    for (const QString &name : {u"Back"_s, u"Forward"_s}) {
        QAction *action = toolbar->findChild<QAction *>(name);
        QVERIFY(action && action->isVisible());
        QWidget *button = toolbar->widgetForAction(action);
        QVERIFY(button && button->isVisible());
        const QImage shown = screenAt(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).intersected(band));
        QVERIFY2(inkPixels(shown, ground) >= 20, qPrintable(name));
    }
    window->Unload();
}

MEDIA_TEST_MAIN(TestHtmlScreen)
#include "tst_htmlscreen.moc"
