// The fixtures and expectations below are plain ASCII.
#undef QT_NO_CAST_FROM_ASCII
#include "platform/DialogService.h"
#include "platform/testing/PulseTestServer.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/items/measure/tests/support/MalformedProbeFiles.h"
#include "utilities/probeserver/tzbForm.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tamblor;

using platform::ScriptedDialogService;

namespace {

const QByteArray Header = "Set,Variable,Stimulus,Earliest,Latest,Keys\r\n";

QStringList spied(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &args : spy)
        texts << args.first().toString();
    return texts;
}

} // namespace

// The probe engine in this process: its key window answered with real key
// events, tones played into a private PulseAudio sink, the data file read
// back by PSPP.
class TestTamblor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void oneProbeAnswered_data();
    void oneProbeAnswered();
    void escapeSaysQuitEarlyAndTheWaitGoesOn();
    void onsetsCountFromTheSetStart_data();
    void onsetsCountFromTheSetStart();
    void refusedCalls();
    void names();
    void malformedFilesFailInit_data();
    void malformedFilesFailInit();
    void timedOutProbesWriteMinusOne();
    void dataFileBesideAnyProbeFile();
    void olderDataFileIsKeptAside();

private:
    QString probeFile(const QByteArray &records, const QString &name = QStringLiteral("probes.csv"));
    // Returns when the key was pressed, ms from the set's start.
    qint64 answerWhenShown(tzbForm &engine, Qt::Key key, int afterMs = 0);
    QStringList psppCsv(const QString &sav);

    QTemporaryDir m_dir;
    PulseTestServer m_pulse;
    ScriptedDialogService m_dialogs;
    std::unique_ptr<platform::ScopedDialogService> m_scope;
};

void TestTamblor::initTestCase()
{
    QString error;
    if (!m_pulse.start(&error))
        qWarning("no private sound server (%s): tones go nowhere", qPrintable(error));
}

void TestTamblor::cleanupTestCase()
{
    m_pulse.stop();
}

void TestTamblor::init()
{
    m_dialogs.clear();
    m_scope = std::make_unique<platform::ScopedDialogService>(&m_dialogs);
}

void TestTamblor::cleanup()
{
    m_scope.reset();
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
        QFile::remove(m_dir.filePath(name));
}

QString TestTamblor::probeFile(const QByteArray &records, const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(Header + records);
    return path;
}

qint64 TestTamblor::answerWhenShown(tzbForm &engine, Qt::Key key, int afterMs)
{
    QElapsedTimer shown;
    shown.start();
    while (!engine.isVisible() && shown.elapsed() < 8000)
        QTest::qWait(5);
    if (afterMs > 0)
        QTest::qWait(afterMs);
    const qint64 at = engine.now() - engine.setStart();
    QTest::keyClick(&engine, key);
    return at;
}

QStringList TestTamblor::psppCsv(const QString &sav)
{
    const QString csv = sav + ".csv";
    QProcess convert;
    convert.start("pspp-convert", {sav, csv});
    if (!convert.waitForFinished(60000) || convert.exitCode() != 0)
        return {"pspp-convert failed: " + QString::fromLocal8Bit(convert.readAllStandardError())};
    QFile file(csv);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed().split(QRegularExpression("\r?\n"));
}

void TestTamblor::oneProbeAnswered_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("onsets"); // earliest and latest
    QTest::addColumn<int>("earliest");      // of the onset seen
    QTest::newRow("digit 2 of 2,57") << QByteArray("\"2,57\"") << int(Qt::Key_2) << "2" << QByteArray("150,150") << 150;
    QTest::newRow("space of 2,57") << QByteArray("\"2,57\"") << int(Qt::Key_Space) << "57" << QByteArray("150,150")
                                   << 150;
    QTest::newRow("the 0 key listed as 10")
        << QByteArray("10") << int(Qt::Key_0) << "10" << QByteArray("150,150") << 150;
    QTest::newRow("an onset window starts after its earliest onset")
        << QByteArray("5") << int(Qt::Key_5) << "5" << QByteArray("100,250") << 101;
}

void TestTamblor::oneProbeAnswered()
{
    QFETCH(QByteArray, keys);
    QFETCH(int, key);
    QFETCH(QString, stored);
    QFETCH(QByteArray, onsets);
    QFETCH(int, earliest);
    tzbForm engine;
    QSignalSpy spy(&engine, &tzbForm::message);
    QCOMPARE(engine.Init(probeFile("1,Tone1,\"tone(1000, 100)\"," + onsets + "," + keys + "\r\n"), "S01"), QString());
    QCOMPARE(engine.StartProbe(1), QString());
    answerWhenShown(engine, Qt::Key(key));
    QCOMPARE(spied(spy), (QStringList{stored, "Task DONE!", "Idle"}));
    QVERIFY(!engine.isVisible());
    QCOMPARE(engine.onsets().size(), 1);
    const qint64 onset = engine.onsets().first();
    QVERIFY2(onset >= earliest && onset < onsets.split(',').last().toInt() + 250, qPrintable(QString::number(onset)));
    QCOMPARE(engine.content().Results.first().Key, stored.toShort());
    QCOMPARE(engine.content().Results.first().OnsetTime, engine.onsets().first());
}

void TestTamblor::escapeSaysQuitEarlyAndTheWaitGoesOn()
{
    tzbForm engine;
    QSignalSpy spy(&engine, &tzbForm::message);
    QCOMPARE(engine.Init(probeFile("1,T,\"tone(500,50)\",0,0,5\r\n"), "S01"), QString());
    QCOMPARE(engine.StartProbe(1), QString());
    answerWhenShown(engine, Qt::Key_Escape);
    QTest::keyClick(&engine, Qt::Key_A); // not a listed key
    QTest::keyClick(&engine, Qt::Key_5, Qt::NoModifier);
    QCOMPARE(spied(spy), (QStringList{"QuitEarly", "5", "Task DONE!", "Idle"}));
}

void TestTamblor::onsetsCountFromTheSetStart_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("answerAfter");
    QTest::addColumn<int>("secondOnset"); // as planned, from the set's start
    QTest::newRow("second onset from the set's start")
        << QByteArray("1,A,\"tone(800,50)\",300,300,5\r\n1,B,\"tone(800,50)\",1200,1200,5\r\n") << 200 << 1200;
    QTest::newRow("an overdue onset starts at once")
        << QByteArray("1,A,\"tone(800,50)\",100,100,5\r\n1,B,\"tone(800,50)\",300,300,5\r\n") << 500 << 300;
}

void TestTamblor::onsetsCountFromTheSetStart()
{
    QFETCH(QByteArray, records);
    QFETCH(int, answerAfter);
    QFETCH(int, secondOnset);
    tzbForm engine;
    QSignalSpy spy(&engine, &tzbForm::message);
    QCOMPARE(engine.Init(probeFile(records), "S01"), QString());
    QCOMPARE(engine.StartProbe(1), QString());
    const qint64 answered = answerWhenShown(engine, Qt::Key_5, answerAfter);
    QTRY_VERIFY(engine.onsets().size() == 2);
    answerWhenShown(engine, Qt::Key_5);
    QCOMPARE(spied(spy), (QStringList{"5", "5", "Task DONE!", "Idle"}));
    // Planned from the set's start; when that has passed, at once.
    const qint64 due = std::max<qint64>(secondOnset, answered);
    const qint64 second = engine.onsets().at(1);
    QVERIFY2(second >= due && second <= due + 100, qPrintable(QStringLiteral("onset %1, due %2").arg(second).arg(due)));
}

void TestTamblor::refusedCalls()
{
    tzbForm engine;
    QVERIFY(engine.StartProbe(1).contains("call Init first"));
    QVERIFY(engine.WriteData().contains("call Init first"));
    const QString missing = m_dir.filePath("none.csv");
    QCOMPARE(engine.Init(missing, "S01"), "The probe task input file '" + missing + "' was not found.");
    QVERIFY(!engine.initialised());

    QCOMPARE(engine.Init(probeFile("2,A,\"tone(800,50)\",0,0,5\r\n"), "S01"), QString());
    QVERIFY(engine.StartProbe(1).contains("Probe set 1 is not defined"));
    QVERIFY(engine.StartProbe(3).contains("Probe set 3 is not defined"));
    QSignalSpy spy(&engine, &tzbForm::message);
    QCOMPARE(engine.StartProbe(2), QString());
    QVERIFY(engine.StartProbe(2).contains("still running"));
    answerWhenShown(engine, Qt::Key_5);
    QCOMPARE(spied(spy), (QStringList{"5", "Task DONE!", "Idle"}));
    engine.ShutDown();
    QVERIFY(engine.StartProbe(2).contains("call Init first"));
}

void TestTamblor::names()
{
    tzbForm engine;
    QCOMPARE(engine.Init(probeFile("1,b,x,0,0,5\r\n1,A,x,0,0,5\r\n1,a,x,0,0,5\r\n1,1stprobe,x,0,0,5\r\n"
                                   "1,longname1,x,0,0,5\r\n1,longname2,x,0,0,5\r\n"),
                         "S01"),
             QString());
    const QStringList shown = m_dialogs.prompts();
    QCOMPARE(shown.size(), 6);
    // SPSS names do not tell "A" from "a": the later one is left out.
    QVERIFY(shown.at(0).startsWith("Probe variable 'a' differs from probe variable 'A' only in the case"));
    QVERIFY(shown.at(1).startsWith("Probe variable '1stprobe' begins with a number"));
    QVERIFY(shown.at(2).startsWith("Probe variable 'x1stprobe' is longer than six characters"));
    QVERIFY(shown.at(5).startsWith("Probe variable 'longname2' becomes 'longna'"));
    QStringList names;
    for (const runner::items::ProbeResult &result : engine.content().Results)
        names << result.Name;
    QCOMPARE(names, (QStringList{"A", "b", "longna", "x1stpr"}));
}

void TestTamblor::malformedFilesFailInit_data()
{
    addMalformedProbeFiles();
}

void TestTamblor::malformedFilesFailInit()
{
    QFETCH(QByteArray, records);
    QFETCH(int, record);
    QFETCH(int, line);
    QFETCH(QString, fault);
    tzbForm engine;
    const QString path = probeFile(records);
    const QString error = engine.Init(path, "S01");
    const QString named = QStringLiteral("The probe task input file '%1' is malformed: record %2 (line %3)")
                              .arg(path)
                              .arg(record)
                              .arg(line);
    QVERIFY2(error.startsWith(named) && error.endsWith(fault + "."), qPrintable(error));
    QVERIFY(!engine.initialised());
    QVERIFY(m_dialogs.prompts().isEmpty());
    QVERIFY(engine.StartProbe(1).contains("call Init first"));
}

void TestTamblor::timedOutProbesWriteMinusOne()
{
    tzbForm engine;
    QSignalSpy spy(&engine, &tzbForm::message);
    // A probe file deep enough that "Folder" keeps only its end.
    QDir(m_dir.path()).mkpath("a-folder-of-a-lab/with-a-long-name/for-its-sessions");
    const QString path = probeFile("1,Tone1,\"tone(1000, 100)\",0,0,5\r\n2,Other,\"tone(500,50)\",0,0,5\r\n",
                                   "a-folder-of-a-lab/with-a-long-name/for-its-sessions/probes.csv");
    QVERIFY(path.size() > 50);
    QCOMPARE(engine.Init(path, "S07"), QString());
    QCOMPARE(engine.StartProbe(1), QString());
    QTRY_COMPARE_WITH_TIMEOUT(spied(spy), (QStringList{"-1", "Task DONE!", "Idle"}), 9000);
    QCOMPARE(engine.WriteData(), QString());
    QCOMPARE(spied(spy).last(), "Data Complete!");
    const QStringList rows = psppCsv(engine.dataPath());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.first(), "Subject,Date,Time,Folder,Other_t,Other_k,Other_r,Tone1_t,Tone1_k,Tone1_r");
    const QStringList values = rows.at(1).split(',');
    QCOMPARE(values.at(0), "S07");
    QCOMPARE(values.at(1), QDate::currentDate().toString("MM/dd/yy"));
    QCOMPARE(values.at(3), "..." + path.right(47));
    QCOMPARE(values.mid(4), (QStringList{"0", "0", "0", "-1", "-1", "-1"}));
}

void TestTamblor::dataFileBesideAnyProbeFile()
{
    QCOMPARE(tzbForm::DataPathOf("/lab/probes.csv"), "/lab/probes.sav");
    QCOMPARE(tzbForm::DataPathOf("/lab/PROBES.CSV"), "/lab/PROBES.sav");
    QCOMPARE(tzbForm::DataPathOf("/lab.csv/probes.csv"), "/lab.csv/probes.sav");
    tzbForm engine;
    const QString path = probeFile("1,A,x,0,0,5\r\n", "probes.txt");
    QCOMPARE(engine.Init(path, "S01"), QString());
    QCOMPARE(engine.WriteData(), QString());
    QCOMPARE(engine.dataPath(), path + ".sav");
    QFile probes(path);
    QVERIFY(probes.open(QIODevice::ReadOnly));
    QCOMPARE(probes.readAll(), Header + "1,A,x,0,0,5\r\n");
    QCOMPARE(psppCsv(engine.dataPath()).size(), 2);
}

void TestTamblor::olderDataFileIsKeptAside()
{
    const QString path = probeFile("1,A,x,0,0,5\r\n", "lab1.csv");
    {
        tzbForm engine;
        QCOMPARE(engine.Init(path, "S01"), QString());
        QCOMPARE(engine.WriteData(), QString());
    }
    QFile sav(m_dir.filePath("lab1.sav"));
    QVERIFY(sav.open(QIODevice::ReadWrite));
    sav.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    sav.close();
    tzbForm engine;
    QCOMPARE(engine.Init(path, "S02"), QString());
    const QStringList shown = m_dialogs.prompts();
    QCOMPARE(shown.size(), 1);
    const QRegularExpressionMatch match =
        QRegularExpression("existing 'lab1.sav' data file.  The old data file will be renamed 'lab1(\\d{6}).sav'")
            .match(shown.first());
    QVERIFY2(match.hasMatch(), qPrintable(shown.first()));
    QVERIFY(QFile::exists(m_dir.filePath("lab1" + match.captured(1) + ".sav")));
    QVERIFY(!QFile::exists(m_dir.filePath("lab1.sav")));
    QCOMPARE(psppCsv(m_dir.filePath("lab1" + match.captured(1) + ".sav")).size(), 2);
}

QTEST_MAIN(TestTamblor)
#include "tst_tamblor.moc"
