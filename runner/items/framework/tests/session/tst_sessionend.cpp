#include "support/RoadFixture.h"

#include "platform/PathHelper.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SessionEnd.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/fMain.h"

#include <QtTest>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the end of a session whose last file has just been presented.
void endSession(RoadFixture &f)
{
    SessionState &s = Session();
    if (s.FileList.isEmpty()) {
        s.FileList = QList<FileEntry>(1);
        s.FileCount = 0;
    }
    s.FileStep = s.FileCount;
    fMain::LoadSessionWindow(&f.factory)->NextFile();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void init() { RunnerStartup::SetProcessCommandLine(QString()); }
    void stepsInOrder();
    void noQuestionnaireWritesNoData();
    void questionOrderFile_data();
    void questionOrderFile();
    void automaticModeWithoutMessageStartsNextAtOnce();
    void earlyEndInAutomaticModeOffersTheOldStartList();
    void commandLineRunEnds_data();
    void commandLineRunEnds();
};

void TestSessionEnd::stepsInOrder()
{
    RoadFixture f;
    f.SetUpQuestionnaire({u"q1"_s});
    SessionState &s = Session();
    s.ResponsesXLSActive = -1;
    s.ProbeTaskActive = -1;
    s.ComDump = u"1,2"_s;
    s.Preferences.ExitPassword = u"hash"_s;
    s.Message(106) = u"Thank you."_s;
    s.Geometry.WindowState = 2;
    s.CursorState = -1;
    endSession(f);

    const QStringList expected = {
        u"WriteDataByQuestionnaire"_s,
        u"WriteDataByVariable"_s,
        u"UnloadResponsesXLS"_s,
        u"WriteProbeData"_s,
        u"UnloadProbeWindow"_s,
        u"SaveComDump"_s,
        u"ShowPasswordWindow"_s,
        u"LoadPreferences()"_s,
        u"ReadLastExperiment"_s,
        u"SetMainWindowState(2)"_s,
        u"MsgBox(Participant 7|Thank you.)"_s,
        u"ClearDataOutputTables"_s,
        u"StatusBar(on)"_s,
        u"UnloadCodesDialog"_s,
        u"RemoveCopyDataHook"_s,
    };
    QStringList seen = f.log.entries;
    seen.removeIf([&](const QString &entry) { return !expected.contains(entry); });
    // ClearDataOutputTables is ResetSession's call into the data output.
    QCOMPARE(seen, expected);
    QCOMPARE(s.CursorState, qint16(1));
    QCOMPARE(s.Identity.ExperimentTitle, u"my_study"_s);
    QVERIFY(s.Identity.SubjectId.isEmpty()); // the state is reset
    QCOMPARE(s.ResponsesXLSActive, qint16(0));
    QCOMPARE(s.ProbeTaskActive, qint16(0));
    QVERIFY(s.ComDump.isEmpty());
    QVERIFY(f.log.indexOf(u"EndProgram"_s) < 0);
    QVERIFY(!fMain::instance());
}

void TestSessionEnd::noQuestionnaireWritesNoData()
{
    RoadFixture f;
    Session().QuestionnaireCount = 0;
    Session().FileOrderText = u"7,1,10:00:00,a.jpg"_s;
    endSession(f);
    QVERIFY(f.log.indexOf(u"WriteDataByQuestionnaire"_s) < 0);
    QVERIFY(f.log.indexOf(u"WriteDataByVariable"_s) < 0);
    QVERIFY(f.log.indexOf(u"LoadPreferences()"_s) >= 0);
    QVERIFY(!QDir(f.experimentFolder() + u"/data"_s).exists());
    QCOMPARE(Session().Identity.ExperimentTitle, u"my study.exp"_s);
}

void TestSessionEnd::questionOrderFile_data()
{
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("name");
    QTest::newRow("no station code") << "   "
                                     << "question_order.csv";
    QTest::newRow("station A") << "A  "
                               << "question_order A.csv";
    QTest::newRow("station A1") << "A1 "
                                << "question_order A1.csv";
}

void TestSessionEnd::questionOrderFile()
{
    QFETCH(QString, station);
    QFETCH(QString, name);

    RoadFixture f;
    f.SetUpQuestionnaire({u"q1"_s});
    SessionState &s = Session();
    s.Preferences.StationCode = station;
    s.FileOrderText = u"7,1,10:00:00,q1.que,pic.jpg,q2.que"_s;
    s.ItemOrderText = u"\r\n7,1,10:00:01,q1.que,a,b\r\n7,1,10:00:09,q2.que,c"_s;
    const QString path = f.experimentFolder() + u"/data/byquestionnaire/"_s + name;
    endSession(f);
    const QByteArray first =
        "7,1,10:00:00,q1.que,pic.jpg,q2.que\r\n7,1,10:00:01,q1.que,a,b\r\n7,1,10:00:09,q2.que,c\r\n";
    QCOMPARE(readFile(path), first);
    QVERIFY(s.FileOrderText.isEmpty());
    QVERIFY(s.ItemOrderText.isEmpty());

    // Appended, never replaced.
    f.SetUpQuestionnaire({u"q1"_s});
    s.Preferences.StationCode = station;
    s.Identity.DataRoot = f.experimentFolder();
    s.FileOrderText = u"8,1,11:00:00,q1.que"_s;
    s.ItemOrderText = u"\r\n8,1,11:00:01,q1.que,a"_s;
    endSession(f);
    QCOMPARE(readFile(path), first + "8,1,11:00:00,q1.que\r\n8,1,11:00:01,q1.que,a\r\n");
}

void TestSessionEnd::automaticModeWithoutMessageStartsNextAtOnce()
{
    RoadFixture f;
    SessionState &s = Session();
    s.AutoStartMode = -1;
    s.CommandLine = u"/lab/s.exp"_s;
    endSession(f);
    QVERIFY(f.log.starting(u"MsgBox("_s).isEmpty());
    QTRY_VERIFY(f.log.indexOf(u"mRunAgain_Click(1)"_s) >= 0);
    QVERIFY(s.CommandLine.isEmpty());
    QCOMPARE(s.AutoContinue, qint16(-1));
    QVERIFY(f.log.indexOf(u"EndProgram"_s) < 0);
}

void TestSessionEnd::earlyEndInAutomaticModeOffersTheOldStartList()
{
    RoadFixture f;
    f.WriteExperimentFile(u"autostart.txt"_s, "7,1*\r\n8,1\r\n");
    f.WriteExperimentFile(u"autostart_old.txt"_s, "7,1\r\n8,1\r\n");
    SessionState &s = Session();
    s.AutoStartMode = -1;
    s.PrematureEnd = -1;
    s.Message(106) = u"Thanks"_s;
    f.dialogs.script.queueAnswer(platform::Msg::Ok);  // message 106
    f.dialogs.script.queueAnswer(platform::Msg::Yes); // reset the start list
    f.dialogs.script.queueAnswer(platform::Msg::No);  // no next session
    endSession(f);

    const QStringList boxes = f.log.starting(u"MsgBox("_s);
    QCOMPARE(boxes.size(), 3);
    QVERIFY(boxes.at(0).startsWith(u"MsgBox(Participant 7|Thanks"_s));
    QVERIFY(boxes.at(1).startsWith(u"MsgBox(Reset Autostart File?|Would you like to undo any changes"_s));
    QCOMPARE(boxes.at(2), u"MsgBox(|Begin next session?)"_s);
    // Asked after the state was cleared.
    QVERIFY(f.log.indexOf(boxes.at(1)) > f.log.indexOf(u"ClearDataOutputTables"_s));
    QCOMPARE(readFile(f.experimentFolder() + u"/autostart.txt"_s), QByteArray("7,1\r\n8,1\r\n"));
    QCOMPARE(s.PrematureEnd, qint16(0));
    QCOMPARE(s.AutoContinue, qint16(0));
    QVERIFY(f.log.indexOf(u"EndProgram"_s) < 0);
}

void TestSessionEnd::commandLineRunEnds_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("nextSession");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("message106");

    QTest::newRow("without start list") << false << 0 << true << false;
    QTest::newRow("start list, no next session") << true << int(platform::Msg::No) << true << false;
    QTest::newRow("start list, next session") << true << int(platform::Msg::Yes) << false << false;
}

void TestSessionEnd::commandLineRunEnds()
{
    QFETCH(bool, automatic);
    QFETCH(int, nextSession);
    QFETCH(bool, ends);
    QFETCH(bool, message106);

    RoadFixture f;
    RunnerStartup::SetProcessCommandLine(u"/lab/s.exp,7,1"_s);
    SessionState &s = Session();
    s.CommandLine = u"/lab/s.exp,7,1"_s;
    s.Message(106) = u"Thanks"_s;
    s.AutoStartMode = automatic ? -1 : 0;
    if (nextSession)
        f.dialogs.script.queueAnswer(nextSession);
    endSession(f);
    QCOMPARE(f.log.indexOf(u"EndProgram"_s) >= 0, ends);
    QCOMPARE(!f.log.starting(u"MsgBox(Participant"_s).isEmpty(), message106);
    if (nextSession == platform::Msg::Yes)
        QTRY_VERIFY(f.log.indexOf(u"mRunAgain_Click(1)"_s) >= 0);
    RunnerStartup::SetProcessCommandLine(QString());
}

QTEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
