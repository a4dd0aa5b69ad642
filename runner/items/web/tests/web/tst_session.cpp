// A whole session of web-page and document items, from fixture documents
// through the real session window and sequencers to the data files.
#include "platform/testing/ManualClock.h"
#include "support/DocumentFixtures.h"
#include "support/PageDriver.h"
#include "support/SessionRig.h"

#include "runner/items/framework/ItemButtonBar.h"
#include "runner/items/web/LibreOffice.h"
#include "runner/items/web/WebWindows.h"
#include "runner/items/web/fDocument.h"
#include "runner/items/web/fHtml.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPdfDocument>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename Window> Window *windowOf(SessionRig &rig)
{
    for (int i = 0; i < 2400; ++i) {
        if (auto *window = qobject_cast<Window *>(rig.window()))
            return window;
        QTest::qWait(25);
    }
    return nullptr;
}

bool pageWith(fHtml *window, const QString &id)
{
    return window && pageWith(window->browser(), id);
}

void pressContinue(QWidget *window)
{
    auto *item = dynamic_cast<ItemWindow *>(window);
    QVERIFY(item && item->Bar1()->button(u"Continue"_s));
    QTest::mouseClick(item->Bar1()->button(u"Continue"_s), Qt::LeftButton);
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void wholeSession();
};

void TestSession::wholeSession()
{
    if (!LibreOffice::installed())
        QSKIP("LibreOffice is not installed");
    platform::ManualClock clock(500000);
    SessionRig rig(&clock);
    WebWindows::Register(rig.factory);
    const QString folder = rig.experimentFolder();
    QVERIFY(makeDocumentFixtures(folder));
    writePage(folder, u"intro.htm"_s, u"<p id='intro'>Welcome</p>"_s);
    writePage(folder, u"form.htm"_s,
              u"<p id='who'><sv.subject>/<sv.condition></p><form method='post' action='form.htm'>"
              "<input name='ans_01' id='a1'><input name='ANS_02' id='a2'><input type='submit' id='go'></form>"_s);
    writePage(folder, u"site.htm"_s, u"<a id='on' href='intro.htm'>on</a>"_s);

    rig.createQuestionnaire(
        u"pages.que"_s,
        {SessionRig::item(1, u"Custom"_s, u"ans"_s, {{u"Filename"_s, u"form.htm"_s}, {u"Parameters"_s, u"(v2)"_s}}),
         SessionRig::item(2, u"Webtracker"_s, u"site"_s, {{u"Filename"_s, u"site.htm"_s}}),
         SessionRig::item(3, u"Word Document"_s, u"letter"_s, {{u"Filename"_s, u"letter.odt"_s}})});
    rig.createExperiment(u"web.exp"_s,
                         {SessionRig::entry(u"1"_s, 1, u"intro.htm"_s), SessionRig::entry(u"1"_s, 2, u"pages.que"_s),
                          SessionRig::entry(u"1"_s, 3, u"letter.doc"_s)});
    Session().DocumentProgramAvailable = -1;
    QVERIFY(rig.start(u"web.exp"_s, u"P<9>"_s, u"1"_s));

    // The experiment's own page, then the custom page answered by its form.
    fHtml *intro = windowOf<fHtml>(rig);
    QVERIFY(intro && pageWith(intro, u"intro"_s));
    clock.advance(300);
    pressContinue(intro);

    fHtml *form = windowOf<fHtml>(rig);
    QVERIFY(form && form != intro && pageWith(form, u"go"_s));
    QCOMPARE(form->kind(), fHtml::Kind::Custom);
    QCOMPARE(runScript(form->browser(), u"document.getElementById('who').textContent"_s), u"P<9>/1"_s);
    runScript(form->browser(), u"document.getElementById('a1').value = 'yes + no'; "
                               "document.getElementById('a2').value = 'fine'; 1"_s);
    clock.advance(1200);
    runScript(form->browser(), u"document.getElementById('go').click(); 1"_s);

    // The tracked page: one page left by a link, then Continue.
    QPointer<fHtml> site;
    QTRY_VERIFY_WITH_TIMEOUT((site = qobject_cast<fHtml *>(rig.window())) && site != form, 10000);
    QVERIFY(pageWith(site, u"on"_s));
    QTest::qWait(1100);
    runScript(site->browser(), u"document.getElementById('on').click(); 1"_s);
    QVERIFY(pageWith(site, u"intro"_s));
    clock.advance(2000);
    pressContinue(site);

    // The document item and the experiment's document.
    for (int n = 0; n < 2; ++n) {
        fDocument *document = windowOf<fDocument>(rig);
        QVERIFY(document);
        QTRY_VERIFY_WITH_TIMEOUT(document->documentShown(), 60000);
        QVERIFY(document->document()->pageCount() >= 1);
        clock.advance(1500);
        pressContinue(document);
        QTRY_VERIFY(rig.window() != document);
    }

    QTRY_VERIFY_WITH_TIMEOUT(rig.output->written, 10000);
    const SnapshotDataOutput &data = *rig.output;
    QCOMPARE(data.Responses(1, 1, 1), QVariant(u"yes + no"_s));
    QCOMPARE(data.Responses(1, 1, 2), QVariant(u"fine"_s));
    QCOMPARE(data.ResponseTimes(1, 1, 1), 1200);
    QCOMPARE(data.Responses(1, 2, 1), QVariant(u"ok"_s));
    QCOMPARE(data.ResponseTimes(1, 2, 1), 2000);
    QCOMPARE(data.Responses(1, 3, 1), QVariant(u"ok"_s));
    QCOMPARE(data.ResponseTimes(1, 3, 1), 1500);

    // On disk: the answers in the data files and one row in the tracking log.
    QByteArray written;
    QDirIterator files(QDir(folder).filePath(u"data"_s), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            written += file.readAll();
    }
    QVERIFY(written.contains("yes + no"));
    QVERIFY(written.contains("fine"));
    QFile log(QDir(folder).filePath(u"data/site.txt"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    // Rows for the page left by the link and the page left by Continue.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(1).startsWith("P<9>\t1\tfile://"));
    QVERIFY(lines.at(1).contains("/site.htm\t"));
    QVERIFY(lines.at(2).contains("/intro.htm\t"));
    // Page copies do not outlive their item.
    QCOMPARE(QDir(folder).entryList({u"*_TEMP*"_s}), QStringList());
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
