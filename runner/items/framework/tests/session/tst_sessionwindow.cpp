#include "support/RoadFixture.h"

#include "runner/engine/SessionState.h"
#include "runner/items/framework/fMain.h"

#include <QtTest>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;
using Reply = ScriptedItemWindow::Reply;

namespace {

bool sessionEnded(const RoadFixture &f)
{
    return f.log.indexOf(u"UnloadCodesDialog"_s) >= 0;
}

// A questionnaire of `count` items with a time limit on its file entry.
void setUpTimed(RoadFixture &f, int count, qint32 duration, const QString &type = u"scale response"_s)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(u"q"_s + QString::number(i));
    f.SetUpQuestionnaire(names, type);
    Session().FileList[1].Duration = duration;
    Session().QuestionnaireStartTime = f.clock.milliseconds();
    Session().Message(107) = u"Time is up."_s;
    f.factory.answerAtOnce = false;
}

} // namespace

class TestSessionWindow : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void missingValueCode_data();
    void missingValueCode();
    void styleText();
    void startExperiment();
    void timeLimit_data();
    void timeLimit();
    void timeLimitIgnoresTicksDuringItsBox();
    void timeLimitOnEssay_data();
    void timeLimitOnEssay();
    void pauseAndResume();
};

void TestSessionWindow::window()
{
    RoadFixture f;
    fMain *window = fMain::LoadSessionWindow(&f.factory);
    QCOMPARE(window->windowTitle(), u"Sorvanta_Main"_s);
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window->Timer2()->isActive());
    QCOMPARE(window->Timer2()->interval(), 1000);
    QVERIFY(!window->TachyraTimer()->isActive());
    QCOMPARE(window->TachyraTimer()->interval(), 2000);
    QCOMPARE(Session().SessionWindowHandle.data(), static_cast<QObject *>(window));
    QVERIFY(window->findChild<QWidget *>(u"Picture1"_s));
    QVERIFY(window->findChild<QWidget *>(u"Image1"_s));
    // Loading again for the next session replaces the window.
    fMain *next = fMain::LoadSessionWindow(&f.factory);
    QVERIFY(next != window || fMain::instance() == next);
    QCOMPARE(fMain::instance(), next);
}

void TestSessionWindow::missingValueCode_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("code");
    QTest::newRow("no file") << QByteArray() << "99";
    QTest::newRow("0") << QByteArray("0\r\n") << "99";
    QTest::newRow("abc") << QByteArray("abc\r\n") << "99";
    QTest::newRow("nothing") << QByteArray("") << "99";
    QTest::newRow("blank and 0") << QByteArray(" 0\r\n") << "99";
    QTest::newRow("7 with blanks") << QByteArray("  7  \r\n") << "7";
    QTest::newRow("8,9") << QByteArray("8,9\r\n") << "8";
    QTest::newRow("quoted") << QByteArray("\"-9\"\r\n") << "-9";
    QTest::newRow("beyond a double's range") << QByteArray("1e999\r\n") << "99";
    // One line of the data files each: a lone CR ends the line, tabs and
    // other control characters are dropped.
    QTest::newRow("lone CR") << QByteArray("7\r8,9\r\n") << "7";
    QTest::newRow("inner tab") << QByteArray("-\t9\r\n") << "-9";
    QTest::newRow("quoted with control characters") << QByteArray("\"9\x01\x1b"
                                                                  "9\"\r\n")
                                                    << "99";
}

void TestSessionWindow::missingValueCode()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, code);
    RoadFixture f;
    if (!content.isNull())
        f.WriteExperimentFile(u"missing.txt"_s, content);
    fMain::LoadSessionWindow(&f.factory);
    QCOMPARE(Session().MissingValueCode, code);
}

void TestSessionWindow::styleText()
{
    RoadFixture f;
    Session().WebStyleText = u"earlier"_s;
    fMain::LoadSessionWindow(&f.factory);
    QCOMPARE(Session().WebStyleText, u"earlier"_s); // neither file: kept from before

    QFile program(f.programFolder() + u"/styles/sv.styles.txt"_s);
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("body {}\r\np {}\r\n");
    program.close();
    fMain::LoadSessionWindow(&f.factory);
    QCOMPARE(Session().WebStyleText, u"body {}\np {}\n"_s);

    f.WriteExperimentFile(u"sv.styles.txt"_s, "h1 {}\r\n");
    fMain::LoadSessionWindow(&f.factory);
    QCOMPARE(Session().WebStyleText, u"h1 {}\n"_s); // the experiment's own file comes first
}

void TestSessionWindow::startExperiment()
{
    RoadFixture f;
    f.WriteExperimentFile(u"comport.txt"_s, "COM1");
    f.WriteExperimentFile(u"a.jpg"_s);
    SessionState &s = Session();
    s.FileList = QList<FileEntry>(2);
    s.FileList[1].File = u"a.jpg"_s;
    s.FileList[1].WGR2 = u"1"_s;
    s.FileList[1].BGR2 = u"1"_s;
    s.FileList[0].WGR2 = u"0"_s;
    s.FileList[0].BGR2 = u"0"_s;
    s.FileCount = 1;
    s.ResponsesXLSActive = -1;
    s.CopyDataHookActive = -1;
    s.AnswerCount = 4;
    s.FileOrderText = u"5,2,09:00:00,old.jpg"_s; // left by a session without questionnaires
    s.ItemOrderText = u"stale"_s;
    f.clock.set(424242);
    f.factory.answerAtOnce = false;
    fMain *window = fMain::LoadSessionWindow(&f.factory);
    window->StartExperiment();

    const QStringList expected = {u"LoadComPortWindow"_s, u"LoadPreferences()"_s,     u"LoadResponsesXLS"_s,
                                  u"StatusBar(off)"_s,    u"SetMainWindowState(1)"_s, u"InstallCopyDataHook"_s};
    QStringList seen = f.log.entries;
    seen.removeIf([&](const QString &entry) { return !expected.contains(entry); });
    QCOMPARE(seen, expected);
    QCOMPARE(s.SessionStartTime, 424242u);
    QCOMPARE(s.LastStampTime, 424242u);
    QCOMPARE(s.AnswerCount, qint16(0));
    QVERIFY(window->isVisible());
    QVERIFY(QFile::exists(f.programFolder() + u"/CurrentSubjectInfo.txt"_s));
    QCOMPARE(f.factory.loadedNames(), QStringList{u"a.jpg"_s}); // the first file is presented
    QVERIFY(s.FileOrderText.startsWith(u"7,1,"_s));
    QVERIFY(s.FileOrderText.endsWith(u",a.jpg"_s));
    QVERIFY(!s.FileOrderText.contains(u"old.jpg"_s));
    QVERIFY(s.ItemOrderText.isEmpty());
}

void TestSessionWindow::timeLimit_data()
{
    QTest::addColumn<qint32>("duration");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<bool>("ends");
    QTest::newRow("no limit") << 0 << 1000000 << false;
    QTest::newRow("within the limit") << 5000 << 5000 << false;
    QTest::newRow("past the limit") << 5000 << 5001 << true;
    QTest::newRow("negative counts as its absolute value") << -5000 << 5001 << true;
    QTest::newRow("negative within") << -5000 << 4000 << false;
}

void TestSessionWindow::timeLimit()
{
    QFETCH(qint32, duration);
    QFETCH(int, elapsed);
    QFETCH(bool, ends);

    RoadFixture f;
    setUpTimed(f, 3, duration);
    Session().CountdownShown = duration < 0 ? -1 : 0;
    f.StartQuestionnaire();
    f.clock.advance(std::uint32_t(elapsed));
    fMain::instance()->Timer2_Timer();

    QCOMPARE(sessionEnded(f), ends);
    QCOMPARE(f.log.starting(u"MsgBox(|Time is up.)"_s).size(), ends ? 1 : 0);
    QCOMPARE(f.factory.loadedNames(), QStringList{u"q1"_s});
    if (ends && duration < 0)
        QVERIFY(f.log.indexOf(u"UnloadCountdownWindow"_s) >= 0);
    if (ends)
        QVERIFY(!f.factory.current() || f.factory.current()->isHidden()); // the item window is closed
}

void TestSessionWindow::timeLimitIgnoresTicksDuringItsBox()
{
    RoadFixture f;
    setUpTimed(f, 3, 1000);
    f.StartQuestionnaire();
    f.clock.advance(2000);
    fMain *window = fMain::instance();
    f.dialogs.duringBox = [window] { window->Timer2_Timer(); };
    window->Timer2_Timer();
    QCOMPARE(f.log.starting(u"MsgBox(|Time is up.)"_s).size(), 1);
    QVERIFY(sessionEnded(f));
    QCOMPARE(f.log.entries.count(u"UnloadCodesDialog"_s), 1);
}

void TestSessionWindow::timeLimitOnEssay_data()
{
    QTest::addColumn<QString>("essay");
    QTest::newRow("written") << u"my essay"_s;
    QTest::newRow("empty") << QString();
}

void TestSessionWindow::timeLimitOnEssay()
{
    RoadFixture f;
    setUpTimed(f, 2, 1000, u"essay"_s);
    f.StartQuestionnaire();
    f.clock.advance(1500);
    fMain *window = fMain::instance();
    QFETCH(QString, essay);
    f.factory.current()->setEssayText(essay);
    window->Timer2_Timer();
    window->Timer2_Timer();
    // Its Continue stored the text (an empty essay too) and the questionnaire
    // ended past it; the message came once.
    QCOMPARE(f.log.starting(u"MsgBox(|Time is up.)"_s).size(), 1);
    QVERIFY(sessionEnded(f));
    QCOMPARE(f.factory.loadedNames(), QStringList{u"q1"_s});
}

void TestSessionWindow::pauseAndResume()
{
    RoadFixture f;
    setUpTimed(f, 2, 60000);
    Session().ItemTable[1].Duration = 10000;
    f.StartQuestionnaire();
    fMain *window = fMain::instance();
    ScriptedItemWindow *item = f.factory.current();
    QVERIFY(window->Timer2()->isActive());
    window->PauseTimeLimits();
    QVERIFY(!window->Timer2()->isActive());
    QVERIFY(!item->timer1Enabled());
    window->ResumeTimeLimits();
    QVERIFY(window->Timer2()->isActive());
    QVERIFY(item->timer1Enabled());

    // Without limits nothing is switched.
    Session().FileList[1].Duration = 0;
    Session().ItemTable[1].Duration = 0;
    window->PauseTimeLimits();
    QVERIFY(window->Timer2()->isActive());
    QVERIFY(item->timer1Enabled());
}

QTEST_MAIN(TestSessionWindow)
#include "tst_sessionwindow.moc"
