// The document item window: documents shown through LibreOffice and Qt PDF.
#include "platform/testing/ManualClock.h"
#include "support/DocumentFixtures.h"
#include "support/FrameworkFixture.h"

#include "runner/items/framework/ItemButtonBar.h"
#include "runner/items/web/LibreOffice.h"
#include "runner/items/web/fDocument.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsDocument_data();
    void showsDocument();
    void timeLimitWaitsForOneSecond();
    void failures_data();
    void failures();
    void editModeOpensOwnWindow_data();
    void editModeOpensOwnWindow();
    void pageFitsTheWindow_data();
    void pageFitsTheWindow();
    void conversionArguments();

private:
    // A document item window loaded for `file` at item 1.
    struct Shown
    {
        std::unique_ptr<FrameworkFixture> fixture;
        QPointer<fDocument> window;
    };
    Shown load(const QString &file, qint32 duration, bool editMode = false, const std::function<void()> &before = {});

    QTemporaryDir m_documents;
};

void TestDocument::initTestCase()
{
    if (!LibreOffice::installed())
        QSKIP("LibreOffice is not installed");
    QVERIFY(makeDocumentFixtures(m_documents.path()));
}

TestDocument::Shown TestDocument::load(const QString &file, qint32 duration, bool editMode,
                                       const std::function<void()> &before)
{
    Shown shown;
    shown.fixture = std::make_unique<FrameworkFixture>();
    // Documents are converted by the real LibreOffice.
    platform::ProcessLauncher::setInstance(nullptr);
    SessionState &s = Session();
    ItemRecord &r = shown.fixture->item(1);
    r.Type = u"word document"_s;
    r.SkipTo = u"after"_s;
    s.DocumentFile = file;
    s.DocumentDuration = duration;
    s.Preferences.EditMode = editMode;
    s.Identity.ExperimentFolder = m_documents.path();
    if (before)
        before();
    shown.window = new fDocument;
    shown.window->Load();
    return shown;
}

void TestDocument::showsDocument_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("odt") << u"letter.odt"_s;
    QTest::newRow("doc") << u"letter.doc"_s;
}

void TestDocument::showsDocument()
{
    QFETCH(QString, file);
    Shown shown = load(file, 0);
    QTRY_VERIFY_WITH_TIMEOUT(shown.window && shown.window->documentShown(), 60000);
    QVERIFY(shown.window->document()->pageCount() >= 1);
    QVERIFY(shown.window->container()->isVisible());
    QVERIFY(shown.window->Bar1()->button(u"Continue"_s));
    platform::ManualClock &clock = shown.fixture->clock;
    const std::uint32_t onset = Session().ItemOnsetTime;
    QCOMPARE(onset, clock.milliseconds());

    // Continue before one second is refused; at 1000 ms it ends the item.
    clock.advance(500);
    QTest::mouseClick(shown.window->Bar1()->button(u"Continue"_s), Qt::LeftButton);
    QVERIFY(shown.window->isVisible());
    QVERIFY(!shown.fixture->services.calls.contains(u"NextQuestion"_s));
    QTest::keyClick(shown.window, Qt::Key_Space);
    QVERIFY(shown.window->isVisible());
    clock.advance(500);
    QTest::keyClick(shown.window, Qt::Key_Space);
    QVERIFY(shown.fixture->services.calls.contains(u"NextQuestion"_s));
    QCOMPARE(Session().Responses(1, 1, 1).toString(), u"ok"_s);
    QCOMPARE(Session().ResponseTimes(1, 1, 1), 1000);
    QCOMPARE(Session().SkipTarget, u"after"_s);
}

void TestDocument::timeLimitWaitsForOneSecond()
{
    Shown shown = load(u"letter.odt"_s, 300);
    QTRY_VERIFY_WITH_TIMEOUT(shown.window && shown.window->documentShown(), 60000);
    QVERIFY(!shown.window->Bar1()->button(u"Continue"_s));
    platform::ManualClock &clock = shown.fixture->clock;
    clock.advance(990);
    QTest::qWait(300); // ticks pass: the limit is reached, the second is not
    QVERIFY(!shown.fixture->services.calls.contains(u"NextQuestion"_s));
    clock.advance(11);
    QTRY_VERIFY(shown.fixture->services.calls.contains(u"NextQuestion"_s));
    QCOMPARE(Session().ResponseTimes(1, 1, 1), 1001);
}

void TestDocument::failures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << u"gone.doc"_s
                             << u"The file 'gone.doc' was requested but not found.  This item will be skipped."_s;
    QTest::newRow("unreadable") << u"broken.odt"_s
                                << u"There is a problem displaying the requested document broken.odt.  You might try "
                                   "saving it an an HTML file and presenting it as an HTML item or file. This item "
                                   "will be skipped."_s;
}

void TestDocument::failures()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    Shown shown = load(file, 0);
    QTRY_VERIFY_WITH_TIMEOUT(shown.fixture->services.calls.contains(u"NextQuestion"_s), 60000);
    QCOMPARE(shown.fixture->dialogs.prompts(), QStringList{message});
    QCOMPARE(shown.fixture->dialogs.shown().first().icon(), int(platform::Msg::Information));
    QVERIFY(shown.fixture->dialogs.shown().first().title.isEmpty());
    QVERIFY(!Session().Responses(1, 1, 1).isValid());
    QCOMPARE(Session().ResponseTimes(1, 1, 1), 0);
}

void TestDocument::editModeOpensOwnWindow_data()
{
    QTest::addColumn<bool>("byContinue");
    QTest::newRow("Continue") << true;
    QTest::newRow("its window closed") << false;
}

void TestDocument::editModeOpensOwnWindow()
{
    QFETCH(bool, byContinue);
    // A stand-in for LibreOffice's window, found first on PATH: it notes its
    // arguments and runs until the test closes it.
    QTemporaryDir bin;
    const QDir dir(bin.path());
    const QString stop = dir.filePath(u"close"_s);
    QFile script(dir.filePath(u"soffice"_s));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + dir.filePath(u"args"_s).toUtf8() +
                 "\"\nwhile [ ! -e \"" + stop.toUtf8() + "\" ]; do sleep 0.02; done\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);

    Shown shown = load(u"letter.odt"_s, 0, true);
    qputenv("PATH", path);
    FrameworkFixture *fixture = shown.fixture.get();
    QVERIFY(shown.window->editProcess());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.filePath(u"args"_s)), 30000);
    QFile args(dir.filePath(u"args"_s));
    QVERIFY(args.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromUtf8(args.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The participant edits a copy in the runner's temporary folder.
    QCOMPARE(arguments.last(), QDir(LibreOffice::temporaryFolder()).filePath(u"edited/letter.odt"_s));
    QVERIFY(shown.window->documentShown());
    QVERIFY(!shown.window->container()->isVisible());

    fixture->clock.advance(1000);
    if (byContinue) {
        const qint64 pid = shown.window->editProcess()->processId();
        QTest::mouseClick(shown.window->Bar1()->button(u"Continue"_s), Qt::LeftButton);
        QVERIFY(fixture->services.calls.contains(u"NextQuestion"_s));
        // Its window goes with the item.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(u"/proc/%1"_s.arg(pid)), 30000);
    } else {
        QFile(stop).open(QIODevice::WriteOnly);
        // The stand-in program notices the file and ends; on a loaded machine that takes a while.
        QTRY_VERIFY_WITH_TIMEOUT(fixture->services.calls.contains(u"NextQuestion"_s), 30000);
    }
    QCOMPARE(Session().Responses(1, 1, 1).toString(), u"ok"_s);
    QCOMPARE(Session().ResponseTimes(1, 1, 1), 1000);
    QFile(stop).open(QIODevice::WriteOnly);
}

void TestDocument::pageFitsTheWindow_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::newRow("main window's place") << 0 << 0;
    QTest::newRow("item's own top and left") << 50 << 100;
}

void TestDocument::pageFitsTheWindow()
{
    QFETCH(int, top);
    QFETCH(int, left);
    // A full-screen main window of 1024 by 768: the window and the container
    // in it are scaled by 1.6 from the design size.
    Shown shown = load(u"letter.odt"_s, 0, false, [&] {
        SessionState &s = Session();
        s.Geometry.Width = 1024 * 15;
        s.Geometry.Height = 768 * 15;
        s.DocumentTop = qint16(top);
        s.DocumentLeft = qint16(left);
    });
    QTRY_VERIFY_WITH_TIMEOUT(shown.window && shown.window->documentShown(), 60000);
    fDocument *window = shown.window;
    QCOMPARE(window->size(), QSize(1024, 768));
    const QRect container(window->container()->mapTo(window, QPoint(0, 0)), window->container()->size());
    // The container stays where the item puts it, scaled with the window.
    QCOMPARE(container.topLeft(), QPoint(qRound(left * 1.6), qRound(top * 1.6)));

    // Across the first page on the screen: the page's white begins and ends
    // inside the window, with the container's ground beyond it at the right.
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int y = container.top() + 150;
    const QRgb white = qRgb(255, 255, 255);
    int first = -1;
    int last = -1;
    for (int x = container.left(); x < shot.width(); ++x) {
        if (shot.pixel(x, y) == white) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    QVERIFY2(first > container.left() && last < shot.width() - 1 && shot.pixel(shot.width() - 1, y) != white,
             qPrintable(u"page from %1 to %2 on a window %3 wide"_s.arg(first).arg(last).arg(shot.width())));
    QVERIFY2(last - first > (shot.width() - container.left()) * 8 / 10,
             qPrintable(u"page from %1 to %2"_s.arg(first).arg(last)));
}

void TestDocument::conversionArguments()
{
    const QStringList arguments = LibreOffice::convertArguments(u"/exp/a b.doc"_s, u"/tmp/out"_s);
    QVERIFY(arguments.first().startsWith(u"-env:UserInstallation=file://"_s));
    QCOMPARE(arguments.mid(1), (QStringList{u"--headless"_s, u"--norestore"_s, u"--convert-to"_s, u"pdf"_s,
                                            u"--outdir"_s, u"/tmp/out"_s, u"/exp/a b.doc"_s}));
    QCOMPARE(LibreOffice::convertedPath(u"/exp/v1.2/a.b.doc"_s, u"/tmp/out"_s), u"/tmp/out/a.b.pdf"_s);
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
