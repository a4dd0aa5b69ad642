// Web panes on item windows, over Qt WebEngine.
#include "support/FrameworkFixture.h"
#include "support/TestItemWindow.h"

#include "runner/items/framework/HtmlPanes.h"
#include "runner/items/framework/ItemPlacement.h"
#include "runner/items/framework/ItemPreparation.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

using namespace runner::engine;
using namespace runner::items;

class TestHtmlPanes : public QObject
{
    Q_OBJECT

private slots:
    void paneShowsLocalPage();
    void numberingAndClearing();
    void labelsNamingPages();
    void namesThatLeaveTheFolder();
    void panesScaleWithTheWindow();
};

namespace {

void writePage(const QString &path, const QByteArray &title)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>" + title + "</title></head><body>pane</body></html>");
}

QWebEngineView *browser(QWidget &window, int number)
{
    return window.findChild<QWebEngineView *>(QStringLiteral("HTML_BW%1").arg(number));
}

} // namespace

void TestHtmlPanes::paneShowsLocalPage()
{
    FrameworkFixture f;
    writePage(f.folder.filePath(QStringLiteral("page.htm")), "Local pane");
    TestItemWindow window;
    window.SetActiveItemForm();
    window.show();
    QString file = QStringLiteral("page.htm");
    HtmlPanes::AddHtmlPane(1500, 750, 3000, 1500, file);
    QCOMPARE(file, f.folder.path() + QStringLiteral("\\page.htm"));
    QCOMPARE(HtmlPanes::HtmlPaneCount(), qint16(1));
    QWidget *box = window.findChild<QWidget *>(QStringLiteral("HTML_PB1"));
    QVERIFY(box);
    QCOMPARE(box->parentWidget(), window.Picture1());
    QCOMPARE(box->geometry(), QRect(100, 50, 200, 100));
    QWebEngineView *view = browser(window, 1);
    QVERIFY(view);
    QCOMPARE(view->parentWidget(), box);
    // 2 pixels past the top and left edges, 24 past the right, 500 twips less 2 pixels past the bottom.
    QCOMPARE(view->geometry(), QRect(-2, -2, 226, 100 + 500 / 15));
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Local pane"), 20000);
    QCOMPARE(view->url(), QUrl::fromLocalFile(f.folder.filePath(QStringLiteral("page.htm"))));
    QVERIFY(view->isVisible() && box->isVisible());
    QCOMPARE(HtmlPanes::HtmlPaneBrowsers().first().data(), view);
}

void TestHtmlPanes::numberingAndClearing()
{
    FrameworkFixture f;
    TestItemWindow first;
    first.SetActiveItemForm();
    QString a = QStringLiteral("a.htm"), b = QStringLiteral("b.htm");
    HtmlPanes::AddHtmlPane(0, 0, 1500, 1500, a);
    HtmlPanes::AddHtmlPane(0, 0, 1500, 1500, b);
    QVERIFY(browser(first, 2) && first.findChild<QWidget *>(QStringLiteral("HTML_PB2")));
    QCOMPARE(HtmlPanes::HtmlPaneCount(), qint16(2));
    HtmlPanes::ClearHtmlPanes();
    QCOMPARE(HtmlPanes::HtmlPaneCount(), qint16(0));
    QVERIFY(browser(first, 1)); // the controls stay with their window
    // A name already on the window: no pane, and the lists are cleared.
    HtmlPanes::AddHtmlPane(0, 0, 1500, 1500, a);
    QCOMPARE(HtmlPanes::HtmlPaneCount(), qint16(0));
    // On the next window the numbering starts at 1 again.
    TestItemWindow second;
    second.SetActiveItemForm();
    HtmlPanes::AddHtmlPane(0, 0, 1500, 1500, a);
    QVERIFY(browser(second, 1));
    // Through the engine's window interface a screen-sized background page
    // may pass 16 bits of twips.
    static_cast<ItemForm &>(second).AddHtmlPane(0, 0, 38400, 21600, QStringLiteral("b.htm"));
    QCOMPARE(second.findChild<QWidget *>(QStringLiteral("HTML_PB2"))->size(), QSize(2560, 1440));
    // A window without a stage gets no pane.
    QWidget bare;
    Session().ActiveItemForm = &bare;
    HtmlPanes::AddHtmlPane(0, 0, 1500, 1500, a);
    QCOMPARE(HtmlPanes::HtmlPaneCount(), qint16(0));
    QVERIFY(!browser(bare, 2));
}

void TestHtmlPanes::labelsNamingPages()
{
    FrameworkFixture f;
    f.item(1).Type = QStringLiteral("instructions");
    struct Case
    {
        QString wording;
        QString answer;
        bool pane;
    };
    const QList<Case> cases{{QStringLiteral("intro.htm"), QString(), true},
                            {QStringLiteral("INTRO.HTM"), QString(), false},
                            {QStringLiteral("<v1>"), QStringLiteral("intro.htm"), false},
                            {QStringLiteral("<v1>.htm"), QStringLiteral("intro"), true}};
    for (const Case &c : cases) {
        Session().AnswerList = {{}, {QStringLiteral("v1"), c.answer}};
        Session().AnswerCount = 1;
        f.item(1).Wording = c.wording;
        TestItemWindow window(QStringLiteral("fInstruction"));
        window.question->setGeometry(40, 40, 560, 120);
        window.SetActiveItemForm();
        ItemPreparation::PrepareItemForm();
        QWebEngineView *view = browser(window, 1);
        QCOMPARE(bool(view), c.pane);
        if (view) {
            QCOMPARE(view->parentWidget()->geometry(), QRect(40, 40, 560, 120));
            QTRY_COMPARE_WITH_TIMEOUT(view->url().toLocalFile(), f.folder.filePath(QStringLiteral("intro.htm")), 20000);
        }
    }
}

void TestHtmlPanes::namesThatLeaveTheFolder()
{
    FrameworkFixture f;
    TestItemWindow window;
    window.SetActiveItemForm();
    QString file = QStringLiteral("..\\..\\etc\\passwd.htm");
    HtmlPanes::AddHtmlPane(0, 0, 1500, 1500, file);
    QWebEngineView *view = browser(window, 1);
    QVERIFY(view);
    QVERIFY(view->url().isEmpty());
    // A full path is opened as it stands only inside the experiment (or the
    // data) folder; any other gets the experiment folder put in front.
    const QString inside = f.folder.filePath(QStringLiteral("page.htm"));
    QString full = inside;
    HtmlPanes::AddHtmlPane(0, 0, 1500, 1500, full);
    QCOMPARE(full, inside);
    QString outside = QStringLiteral("/etc/page.htm");
    HtmlPanes::AddHtmlPane(0, 0, 1500, 1500, outside);
    QCOMPARE(outside, f.folder.path() + QStringLiteral("\\/etc/page.htm"));
}

void TestHtmlPanes::panesScaleWithTheWindow()
{
    FrameworkFixture f;
    Session().Geometry.Width = 19200;
    Session().Geometry.Height = 14400;
    TestItemWindow window;
    window.SetActiveItemForm();
    QString file = QStringLiteral("a.htm");
    HtmlPanes::AddHtmlPane(1500, 750, 3000, 1500, file);
    ItemPlacement::PlaceItemForm();
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("HTML_PB1"))->geometry(), QRect(200, 100, 400, 200));
}

int main(int argc, char **argv)
{
    // Qt WebEngine shares its GL contexts with the widgets; this must be set
    // before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestHtmlPanes test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_htmlpanes.moc"
