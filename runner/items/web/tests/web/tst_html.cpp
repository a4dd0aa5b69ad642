// The web-page item window over Qt WebEngine, with local pages.
#include "runner/items/framework/ItemPresentation.h"
#include "support/FrameworkFixture.h"
#include "support/PageDriver.h"

#include "runner/items/framework/ItemButtonBar.h"
#include "runner/items/web/fHtml.h"
#include "runner/output/SessionDataOutput.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineView>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;
namespace output = runner::output;

using namespace Qt::Literals::StringLiterals;

namespace {

bool pageWith(fHtml *window, const QString &id)
{
    return window && pageWith(window->browser(), id);
}

QString run(fHtml *window, const QString &script)
{
    return runScript(window->browser(), script);
}

void click(fHtml *window, const QString &id)
{
    clickElement(window->browser(), id);
}

// Item 1 of the fixture shows `page` as an item of `type`, with the
// response columns q1 and q2.
QPointer<fHtml> loadItem(FrameworkFixture &fixture, const QString &type, const QString &page, qint32 duration = 0,
                         int index = 1)
{
    SessionState &s = Session();
    fixture.present(index);
    ItemRecord &r = fixture.item(index);
    r.Type = type;
    r.VarName = u"site"_s;
    r.SkipTo = u"later"_s;
    s.PageFile = page;
    s.PageDuration = duration;
    output::DataLayout &layout = output::SessionDataOutput::Layout();
    layout.allocate(1, 5, 3);
    layout.setItemsPerQuestionnaire(1, 5);
    layout.setColumnsPerItem(1, index, 2);
    layout.column(1, index, 1).ColumnName = u"q1"_s;
    layout.column(1, index, 2).ColumnName = u"Q2"_s;
    s.ColumnsPerItem.allocate(1, 5);
    s.ColumnsPerItem(1, index) = 2;
    auto *window = new fHtml;
    window->Load();
    return window;
}

bool ended(FrameworkFixture &fixture)
{
    return fixture.services.calls.contains(u"NextQuestion"_s);
}

} // namespace

class TestHtml : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void plainPage();
    void toolbar_data();
    void toolbar();
    void missingPage();
    void pageThatFailsToLoad();
    void negativeDurationHasNoEnd();
    void trackedPages_data();
    void trackedPages();
    void customPageAnswers_data();
    void customPageAnswers();
    void finishingField();
    void remoteLinkGivesNoAnswer();
    void keys_data();
    void keys();
};

void TestHtml::cleanup()
{
    // Windows left by a failed test go before the next one starts.
    for (QWidget *widget : ItemPresentation::ItemWindows())
        if (auto *window = qobject_cast<fHtml *>(widget))
            window->Unload();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestHtml::plainPage()
{
    FrameworkFixture fixture;
    writePage(fixture.folder.path(), u"page.htm"_s, u"<p id='text'>Hello</p>"_s);
    QPointer<fHtml> window = loadItem(fixture, u"html"_s, u"page.htm"_s);
    QVERIFY(pageWith(window, u"text"_s));
    QCOMPARE(window->kind(), fHtml::Kind::Plain);
    QVERIFY(window->Bar1()->button(u"Continue"_s));
    QVERIFY(!window->toolbar()->isVisible());

    // Space stands for Continue from 200 ms after the onset.
    fixture.clock.advance(150);
    QTest::keyClick(window->browser()->focusProxy(), Qt::Key_Space);
    QVERIFY(!ended(fixture));
    fixture.clock.advance(100);
    QTest::keyClick(window->browser()->focusProxy(), Qt::Key_Space);
    QVERIFY(ended(fixture));
    QCOMPARE(Session().Responses(1, 1, 1).toString(), u"ok"_s);
    QCOMPARE(Session().ResponseTimes(1, 1, 1), 250);
    QCOMPARE(Session().SkipTarget, u"later"_s);
}

void TestHtml::toolbar_data()
{
    QTest::addColumn<QByteArray>("browserTxt");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("no browser.txt") << QByteArray() << QStringList{};
    QTest::newRow("back and forward") << QByteArray("back forward true\r\n") << QStringList{u"Back"_s, u"Forward"_s};
    QTest::newRow("capital letter") << QByteArray("Home true\r\n") << QStringList{};
}

void TestHtml::toolbar()
{
    QFETCH(QByteArray, browserTxt);
    QFETCH(QStringList, shown);
    FrameworkFixture fixture;
    writePage(fixture.folder.path(), u"page.htm"_s, u"<p id='text'>Hello</p>"_s);
    if (!browserTxt.isEmpty()) {
        QFile file(QDir(fixture.folder.path()).filePath(u"browser.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(browserTxt);
    }
    QPointer<fHtml> window = loadItem(fixture, u"html"_s, u"page.htm"_s);
    QStringList visible;
    for (QAction *action : window->toolbar()->actions())
        if (action->isVisible())
            visible << action->objectName();
    QCOMPARE(visible, shown);
    QCOMPARE(window->toolbar()->isVisible(), !shown.isEmpty());
    // On a main window of at most 600 pixels the browser keeps its design
    // top; with a toolbar it takes the window's whole width.
    QCOMPARE(window->browser()->y(), 10);
    if (!shown.isEmpty())
        QCOMPARE(window->browser()->geometry(), QRect(0, 10, window->width(), window->Bar1()->y() - 10));
    window->Unload();
}

void TestHtml::missingPage()
{
    FrameworkFixture fixture;
    QPointer<fHtml> window = loadItem(fixture, u"html"_s, u"gone.htm"_s);
    QVERIFY(ended(fixture));
    QCOMPARE(fixture.dialogs.prompts(),
             QStringList{u"The file '"_s + fixture.folder.path() +
                         u"/gone.htm' was requested but not found.  This item will be skipped."_s});
    QVERIFY(!Session().Responses(1, 1, 1).isValid());
}

void TestHtml::pageThatFailsToLoad()
{
    FrameworkFixture fixture;
    QPointer<fHtml> window = loadItem(fixture, u"html"_s, u"http://127.0.0.1:9/page.htm"_s);
    QTRY_VERIFY_WITH_TIMEOUT(ended(fixture), 20000);
    QCOMPARE(fixture.dialogs.prompts().size(), 1);
    QVERIFY2(
        fixture.dialogs.prompts().first().startsWith(u"The page 'http://127.0.0.1:9/page.htm' could not be shown"_s),
        qPrintable(fixture.dialogs.prompts().first()));
    QVERIFY(!Session().Responses(1, 1, 1).isValid());
}

void TestHtml::negativeDurationHasNoEnd()
{
    FrameworkFixture fixture;
    writePage(fixture.folder.path(), u"page.htm"_s, u"<p id='text'>Hello</p>"_s);
    QPointer<fHtml> window = loadItem(fixture, u"html"_s, u"page.htm"_s, -1000);
    QVERIFY(pageWith(window, u"text"_s));
    QVERIFY(!window->Bar1()->button(u"Continue"_s));
    fixture.clock.advance(100000);
    QTest::qWait(300);
    QVERIFY(!ended(fixture));
    window->Unload();
}

void TestHtml::trackedPages_data()
{
    QTest::addColumn<bool>("byTimeLimit");
    QTest::addColumn<int>("rows");
    QTest::newRow("three pages and Continue") << false << 3;
    QTest::newRow("three pages and the time limit") << true << 2;
}

void TestHtml::trackedPages()
{
    QFETCH(bool, byTimeLimit);
    QFETCH(int, rows);
    FrameworkFixture fixture;
    const QString folder = fixture.folder.path();
    Session().Identity.ConditionCode = u"2"_s;
    writePage(folder, u"a.htm"_s, u"<a id='a' href='b.htm'>on</a>"_s);
    writePage(folder, u"b.htm"_s, u"<a id='b' href='c.htm'>on</a>"_s);
    writePage(folder, u"c.htm"_s, u"<p id='c'>last</p>"_s);
    QPointer<fHtml> window = loadItem(fixture, u"webtracker"_s, u"a.htm"_s, byTimeLimit ? 5000 : 0);
    QCOMPARE(window->kind(), fHtml::Kind::Tracked);
    QVERIFY(pageWith(window, u"a"_s));
    // Rows are written only after the clock second in which the window loaded.
    QTest::qWait(1100);
    click(window, u"a"_s);
    QVERIFY(pageWith(window, u"b"_s));
    click(window, u"b"_s);
    QVERIFY(pageWith(window, u"c"_s));
    // Space does nothing on a tracked page.
    fixture.clock.advance(300);
    QTest::keyClick(window->browser()->focusProxy(), Qt::Key_Space);
    QVERIFY(!ended(fixture));
    if (byTimeLimit) {
        QVERIFY(!window->Bar1()->button(u"Continue"_s));
        fixture.clock.advance(5000);
        QTRY_VERIFY(ended(fixture));
    } else {
        QTest::mouseClick(window->Bar1()->button(u"Continue"_s), Qt::LeftButton);
        QVERIFY(ended(fixture));
    }

    QFile log(QDir(folder).filePath(u"data/site.txt"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    QCOMPARE(lines.size(), rows + 2); // header, rows, and the empty rest after the last line end
    QCOMPARE(lines.first(), QByteArray("Subject\tCond\tURL\tDate\tTimeIn\tTimeOut\tViewTime\r"));
    const QStringList pages = {u"a.htm"_s, u"b.htm"_s, u"c.htm"_s};
    for (int row = 1; row <= rows; ++row) {
        const QList<QByteArray> fields = lines.at(row).split('\t');
        QCOMPARE(fields.size(), 8);
        QCOMPARE(fields.at(0), QByteArray("S01"));
        QCOMPARE(fields.at(1), QByteArray("2"));
        QCOMPARE(fields.at(2), QUrl::fromLocalFile(QDir(folder).filePath(pages.at(row - 1))).toString().toUtf8());
        QCOMPARE(fields.at(7), QByteArray("\r"));
    }
    QCOMPARE(Session().Responses(1, 1, 1).toString(), u"ok"_s);
}

void TestHtml::customPageAnswers_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("POST form") << u"<form method='post' action='next.htm'><input name='Q1' "
                                  u"id='q1'><input name='q2' id='q2'>"
                                  "<input type='submit' id='go'></form>"_s;
    QTest::newRow("GET form") << u"<form method='get' action='next.htm'><input name='Q1' "
                                 u"id='q1'><input name='q2' id='q2'>"
                                 "<input type='submit' id='go'></form>"_s;
    QTest::newRow("local link with a query")
        << u"<input id='q1'><input id='q2'><a id='go' href='next.htm?q1=a+b%2B%41&amp;q2=%3Cb%3E'>go</a>"_s;
}

void TestHtml::customPageAnswers()
{
    QFETCH(QString, form);
    FrameworkFixture fixture;
    const QString folder = fixture.folder.path();
    Session().Identity.SubjectId = u"S<1>"_s;
    writePage(folder, u"form.htm"_s, u"<p id='who'><sv.subject></p>"_s + form);
    writePage(folder, u"next.htm"_s, u"<p id='next'>next</p>"_s);
    QPointer<fHtml> window = loadItem(fixture, u"custom"_s, u"form.htm"_s);
    QCOMPARE(window->kind(), fHtml::Kind::Custom);
    QVERIFY(!window->Bar1()->button(u"Continue"_s));
    QVERIFY(pageWith(window, u"go"_s));
    // The page is shown from its copy, with its tags replaced and escaped.
    QCOMPARE(window->browser()->url().fileName(), u"form_TEMP   .htm"_s);
    QCOMPARE(run(window, u"document.getElementById('who').textContent"_s), u"S<1>"_s);
    const QStringList copies = window->pageCopies();

    run(window, u"document.getElementById('q1').value = 'a b+A'; document.getElementById('q2').value = '<b>'; 1"_s);
    fixture.clock.advance(700);
    click(window, u"go"_s);
    QTRY_VERIFY_WITH_TIMEOUT(ended(fixture), 10000);
    QCOMPARE(Session().Responses(1, 1, 1).toString(), u"a b+A"_s);
    QCOMPARE(Session().Responses(1, 1, 2).toString(), u"<b>"_s);
    QCOMPARE(Session().ResponseTimes(1, 1, 1), 700);
    QCOMPARE(Session().ResponseTimes(1, 1, 2), 700);
    QCOMPARE(Session().SkipTarget, u"later"_s);
    // The item's copies go with its window; the researcher's page stays.
    for (const QString &copy : copies)
        QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(u"form.htm"_s)));
}

void TestHtml::finishingField()
{
    FrameworkFixture fixture;
    const QString folder = fixture.folder.path();
    writePage(folder, u"one.htm"_s,
              u"<form method='post' action='elsewhere.htm'><input name='q1' value='first'>"
              "<button type='submit' id='go1' name='b' value='1' formaction='two.htm'>go</button></form>"_s);
    writePage(folder, u"two.htm"_s,
              u"<form method='post' action='two.htm'><input name='q2' value='second'>"
              "<input type='hidden' name='DONE' value='1'><input type='submit' id='go2'></form>"_s);
    fixture.item(1).Password = u"done"_s;
    QPointer<fHtml> window = loadItem(fixture, u"custom"_s, u"one.htm"_s);
    QVERIFY(pageWith(window, u"go1"_s));
    click(window, u"go1"_s);
    // Stored, and the form goes on where its button sends it (a copy again).
    QVERIFY(pageWith(window, u"go2"_s));
    QCOMPARE(window->browser()->url().fileName(), u"two_TEMP   .htm"_s);
    QCOMPARE(Session().Responses(1, 1, 1).toString(), u"first"_s);
    QVERIFY(!ended(fixture));
    click(window, u"go2"_s);
    QTRY_VERIFY_WITH_TIMEOUT(ended(fixture), 10000);
    QCOMPARE(Session().Responses(1, 1, 2).toString(), u"second"_s);
}

void TestHtml::remoteLinkGivesNoAnswer()
{
    FrameworkFixture fixture;
    writePage(fixture.folder.path(), u"page.htm"_s,
              u"<a id='away' href='http://127.0.0.1:9/x.htm?q1=remote'>away</a>"_s);
    QPointer<fHtml> window = loadItem(fixture, u"custom"_s, u"page.htm"_s);
    QVERIFY(pageWith(window, u"away"_s));
    click(window, u"away"_s);
    QTRY_VERIFY_WITH_TIMEOUT(window->browser()->url().host() == u"127.0.0.1", 10000);
    QTest::qWait(300);
    QVERIFY(!ended(fixture));
    QVERIFY(!Session().Responses(1, 1, 1).isValid());
    window->Unload();
}

void TestHtml::keys_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("variables");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("result"); // "" nothing, "back", "experimenter"
    QTest::newRow("custom page: Space does nothing") << u"custom"_s << 0 << int(Qt::Key_Space) << QString();
    QTest::newRow("custom page: Backspace goes back") << u"custom"_s << 0 << int(Qt::Key_Backspace) << u"back"_s;
    QTest::newRow("tracked page: Backspace does nothing")
        << u"webtracker"_s << 0 << int(Qt::Key_Backspace) << QString();
    QTest::newRow("right arrow") << u"html"_s << 0 << int(Qt::Key_Right) << u"experimenter"_s;
    QTest::newRow("k -1: not even the right arrow") << u"html"_s << -1 << int(Qt::Key_Right) << QString();
    QTest::newRow("k -1: no Backspace") << u"html"_s << -1 << int(Qt::Key_Backspace) << QString();
}

void TestHtml::keys()
{
    QFETCH(QString, type);
    QFETCH(int, variables);
    QFETCH(int, key);
    QFETCH(QString, result);
    FrameworkFixture fixture;
    writePage(fixture.folder.path(), u"page.htm"_s, u"<p id='text'>Hello</p>"_s);
    fixture.item(2).GoBackOk = true;
    fixture.item(2).Variables = qint16(variables);
    QPointer<fHtml> window = loadItem(fixture, type, u"page.htm"_s, 0, 2);
    QVERIFY(pageWith(window, u"text"_s));
    QVERIFY(window->Bar1()->button(u"GoBack"_s));
    fixture.clock.advance(250);
    QTest::keyClick(window->browser()->focusProxy(), Qt::Key(key));
    const bool wentBack = Session().GoBackRequest == -1 && ended(fixture);
    const bool experimenter = fixture.services.calls.filter(u"HandleExperimenterKeys"_s).size() == 1;
    QCOMPARE(wentBack, result == u"back");
    QCOMPARE(experimenter, result == u"experimenter");
    if (wentBack)
        QVERIFY(!Session().Responses(1, 2, 1).isValid());
    if (window)
        window->Unload();
}

QTEST_MAIN(TestHtml)
#include "tst_html.moc"
