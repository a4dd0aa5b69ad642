#include "platform/DialogService.h"
#include "platform/SettingsStore.h"
#include "platform/testing/PulseTestServer.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SeededRandomSource.h"
#include "runner/engine/SessionState.h"
#include "runner/items/measure/ProbeFile.h"
#include "runner/items/measure/fProbe.h"
#include "runner/output/DataFileSupport.h"
#include "support/MalformedProbeFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;

namespace {

// Always the same draw, so that a delay from OnsetMin + 1 to OnsetMax is known.
class FixedRandom final : public RandomSource
{
public:
    explicit FixedRandom(float value) : m_value(value) {}
    float next() override { return m_value; }
    void seedFromClock() override {}

private:
    float m_value;
};

const char *kHeading = "set,name,stimulus,min,max,keys\r\n";

} // namespace

class TestProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fileFields();
    void records_data();
    void records();
    void malformedRecordsAreNamed_data();
    void malformedRecordsAreNamed();
    void names_data();
    void names();
    void mergingNamesAreRefused_data();
    void mergingNamesAreRefused();
    void numbersBeyondTheirRange();
    void onsetDelay_data();
    void onsetDelay();
    void readmeZones();
    void folderText();
    void keyAfterOnset();
    void noResponseSkipsProbeDueTooSoon();
    void startWhileRunningIsNoted();
    void pulseProbe();
    void missingFileStillWritesCase();
    void dataFileVariablesInOrder();

private:
    void writeProbes(const QByteArray &records);
    std::unique_ptr<fProbe> loadProbe();

    std::unique_ptr<QTemporaryDir> m_dir;
    platform::ScriptedDialogService m_dialogs;
    std::unique_ptr<platform::ScopedDialogService> m_scope;
    QWidget m_itemWindow;
    PulseTestServer m_pulse;
};

void TestProbe::initTestCase()
{
    // Tones play into a private sound server's null sink.
    QString error;
    if (!m_pulse.start(&error))
        qWarning("probe tones go nowhere: %s", qPrintable(error));
}

void TestProbe::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope.reset();
    m_dialogs.clear();
    m_scope = std::make_unique<platform::ScopedDialogService>(&m_dialogs);
    ResetSession();
    SessionState &s = Session();
    s.Identity.ExperimentFolder = m_dir->path();
    s.Identity.DataRoot = m_dir->path();
    s.Identity.SubjectId = QStringLiteral("S9");
    m_itemWindow.show();
    m_itemWindow.activateWindow();
    m_itemWindow.setFocus();
}

void TestProbe::writeProbes(const QByteArray &records)
{
    QFile file(m_dir->filePath(QStringLiteral("probes.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kHeading + records);
}

std::unique_ptr<fProbe> TestProbe::loadProbe()
{
    auto probe = std::make_unique<fProbe>([](std::int16_t, std::int16_t, double) {});
    probe->Load();
    return probe;
}

void TestProbe::fileFields()
{
    const QStringList fields =
        ProbeFile::fields(QStringLiteral("a,b\r\n1, beep ,\"tone(440, 100)\"\r\n2000,3000,\"1,2\"\r\n\r\n"));
    QCOMPARE(fields, (QStringList{QStringLiteral("1"), QStringLiteral("beep"), QStringLiteral("tone(440, 100)"),
                                  QStringLiteral("2000"), QStringLiteral("3000"), QStringLiteral("1,2")}));
    // A line end right after a comma closes an empty field.
    QCOMPARE(ProbeFile::fields(QStringLiteral("h\r\n1,a,x,0,0,\r\n2")),
             (QStringList{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("0"),
                          QStringLiteral("0"), QString(), QStringLiteral("2")}));
    const ProbeFileContent content =
        ProbeFile::parse(QStringLiteral("h\n2,beep,\"Tone (440,100,,1500)\",1,2,\"1,10,57\"\n"));
    const ProbeSet *set = content.set(2);
    QVERIFY(set);
    QVERIFY(!content.set(1));
    const ProbeRecord &probe = set->Probes.first();
    QCOMPARE(probe.Kind, QStringLiteral("tone"));
    QCOMPARE(probe.parameter(1), 440.0);
    QCOMPARE(probe.responseWindow(), 1500);
    QCOMPARE(probe.Keys, (QList<qint16>{2, 11, 57}));
}

void TestProbe::records_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("records"); // set, name and keys of each, in file order
    // A line end after a comma ends an empty key list; the record after it
    // keeps its own fields.
    QTest::newRow("empty key list, then a record")
        << QStringLiteral("h\r\n1,quiet,\"tone(440,50)\",1000,1000,\r\n2,beep,x,0,0,5\r\n3,last,x,0,0,57\r\n")
        << QStringList{QStringLiteral("1 quiet"), QStringLiteral("2 beep 6"), QStringLiteral("3 last 57")};
    QTest::newRow("empty key list at the end of the text")
        << QStringLiteral("h\n1,beep,x,0,0,5\n1,quiet,x,0,0,")
        << QStringList{QStringLiteral("1 beep 6"), QStringLiteral("1 quiet")};
    QTest::newRow("empty key list followed by commas")
        << QStringLiteral("h\n1,quiet,x,0,0,,,\n2,beep,x,0,0,5\n")
        << QStringList{QStringLiteral("1 quiet"), QStringLiteral("2 beep 6")};
    // A sheet saved with empty columns after the keys.
    QTest::newRow("commas after the keys") << QStringLiteral("h\r\n1,a,x,0,0,5,,\r\n2,b,x,0,0,\"1,57\",\r\n")
                                           << QStringList{QStringLiteral("1 a 6"), QStringLiteral("2 b 2 57")};
    QTest::newRow("a record over two lines") << QStringLiteral("h\r\n1,a,x\r\n0,0,5\r\n2,b,x,0,0,5\r\n")
                                             << QStringList{QStringLiteral("1 a 6"), QStringLiteral("2 b 6")};
    // Read leniently, but a tone's length, a picture's time or a pulse's
    // value or port beyond the number it is used as leaves its probe out
    // (onsets and keys are held to their ranges).
    QTest::newRow("stimulus numbers beyond their range")
        << QStringLiteral("h\r\n1,a,\"tone(800,1e10)\",0,0,5\r\n1,b,x,0,0,5\r\n"
                          "1,c,\"ttl(99999,1,5)\",0,0,5\r\n1,d,\"image(0,0,3e9abc)\",0,0,5\r\n"
                          "1,e,\"tone(800,2147483647)\",9e99,0,\"2,1e6\"\r\n")
        << QStringList{QStringLiteral("1 b 6"), QStringLiteral("1 e 3 32767")};
    QTest::newRow("empty lines") << QStringLiteral("h\r\n\r\n1,a,x,0,0,5\r\n\r\n \r\n2,b,x,0,0,5")
                                 << QStringList{QStringLiteral("1 a 6"), QStringLiteral("2 b 6")};
}

void TestProbe::records()
{
    QFETCH(QString, text);
    QFETCH(QStringList, records);
    const ProbeFileContent content = ProbeFile::parse(text);
    QStringList read;
    for (const ProbeSet &set : content.Sets) {
        for (const ProbeRecord &probe : set.Probes) {
            QString entry = QString::number(set.Number) + u' ' + probe.Name;
            for (const qint16 key : probe.Keys)
                entry += u' ' + QString::number(key);
            read << entry;
        }
    }
    QCOMPARE(read, records);
    QCOMPARE(content.Results.size(), records.size());
}

void TestProbe::malformedRecordsAreNamed_data()
{
    addMalformedProbeFiles();
}

void TestProbe::malformedRecordsAreNamed()
{
    QFETCH(QByteArray, records);
    QFETCH(int, record);
    QFETCH(int, line);
    QFETCH(QString, fault);
    const ProbeFileContent content = ProbeFile::parse(QString::fromLatin1(kHeading + records));
    QVERIFY(!content.Problems.isEmpty());
    const ProbeFileProblem &problem = content.Problems.first();
    QCOMPARE(problem.Record, record);
    QCOMPARE(problem.Line, line);
    QVERIFY2(problem.Text.startsWith(QStringLiteral("record %1 (line %2)").arg(record).arg(line)) &&
                 problem.Text.endsWith(fault),
             qPrintable(problem.Text));
}

void TestProbe::names_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("used");
    QTest::addColumn<int>("messages");
    QTest::newRow("digit first") << QStringLiteral("7up") << QStringLiteral("x7up") << 1;
    QTest::newRow("too long") << QStringLiteral("reactiontime") << QStringLiteral("reacti") << 1;
    QTest::newRow("zero first is kept") << QStringLiteral("0abc") << QStringLiteral("0abc") << 0;
    QTest::newRow("both") << QStringLiteral("12345678") << QStringLiteral("x12345") << 2;
}

void TestProbe::names()
{
    QFETCH(QString, written);
    QFETCH(QString, used);
    QFETCH(int, messages);
    const ProbeFileContent content = ProbeFile::parse(u"h\n1," + written + u",\"tone(440,100)\",1000,1000,1\n");
    QCOMPARE(content.Results.size(), 1);
    QCOMPARE(content.Results.first().Name, used);
    QCOMPARE(content.Messages.size(), messages);
    if (messages)
        QCOMPARE(content.Messages.first().title, QStringLiteral("Input File Error"));
}

void TestProbe::mergingNamesAreRefused_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("cut to one") << QStringLiteral("reaction1") << QStringLiteral("reaction2")
                                << QStringLiteral("reacti")
                                << QStringLiteral("Probe variable 'reaction2' becomes 'reacti', the name of probe "
                                                  "variable 'reaction1'.");
    // SPSS takes "A_t" and "a_t" for one variable.
    QTest::newRow("case only") << QStringLiteral("A") << QStringLiteral("a") << QStringLiteral("A")
                               << QStringLiteral("Probe variable 'a' differs from probe variable 'A' only in the "
                                                 "case of its letters, which SPSS does not tell apart.");
    QTest::newRow("case after the cut") << QStringLiteral("Reaction1") << QStringLiteral("reaction2")
                                        << QStringLiteral("Reacti")
                                        << QStringLiteral("Probe variable 'reaction2' differs from probe variable "
                                                          "'Reaction1' only in the case of its letters");
}

void TestProbe::mergingNamesAreRefused()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, kept);
    QFETCH(QString, refusal);
    const ProbeFileContent content = ProbeFile::parse(u"h\n1," + first + u",\"tone(440,100)\",1000,1000,1\n1," +
                                                      second + u",\"tone(440,100)\",1000,1000,1\n2," + first +
                                                      u",\"tone(440,100)\",1000,1000,1\n3,z,x,0,0,5\n");
    QCOMPARE(content.Results.size(), 2);
    QCOMPARE(content.Results.first().Name, kept);
    QCOMPARE(content.set(1)->Probes.size(), 1);
    QCOMPARE(content.set(1)->Probes.first().Name, kept);
    QCOMPARE(content.set(2)->Probes.size(), 1);
    const auto shown = std::find_if(content.Messages.cbegin(), content.Messages.cend(), [&](const auto &message) {
        return message.text.startsWith(refusal) && message.title == u"Input File Error";
    });
    QVERIFY2(shown != content.Messages.cend(), qPrintable(content.Messages.value(0).text));
}

// Numbers no field can hold, up to ones beyond a double's range: a set no
// item can name, onsets and keys at the end of their range, a parameter
// that is no usable number; the file is read all the same.
void TestProbe::numbersBeyondTheirRange()
{
    const ProbeFileContent content =
        ProbeFile::parse(QStringLiteral("h\n1e20,a,tone,1000,1000,1\n1e999,b,tone,1000,1000,1\n"
                                        "3,c,\"tone(1e999,50)\",1e999,-1e999,\"1e999,2\"\n"));
    QCOMPARE(content.Sets.size(), 4);
    QVERIFY(!content.set(1));
    const ProbeRecord &probe = content.set(3)->Probes.first();
    QCOMPARE(probe.OnsetMin, 2147483647);
    QCOMPARE(probe.OnsetMax, -2147483647 - 1);
    QCOMPARE(probe.Keys, (QList<qint16>{32767, 3}));
    QCOMPARE(probe.parameter(1), 0.0);
    QCOMPARE(probe.parameter(2), 50.0);
}

void TestProbe::onsetDelay_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("delay");
    QTest::newRow("fixed") << 2000 << 2000 << 0.7 << 2000;
    QTest::newRow("lowest draw") << 1000 << 2000 << 0.0 << 1001;
    QTest::newRow("highest draw") << 1000 << 2000 << 0.99999 << 2000;
    // Onsets as far apart as the file's numbers go: their span is beyond 32 bits.
    QTest::newRow("widest span, highest draw") << -5 << 2147483647 << 0.9999999999 << 2147483647;
    QTest::newRow("widest span, middle draw") << int(-2147483647 - 1) << 2147483647 << 0.75 << 1073741824;
}

void TestProbe::onsetDelay()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(double, r);
    QFETCH(int, delay);
    ProbeRecord probe;
    probe.OnsetMin = minimum;
    probe.OnsetMax = maximum;
    QCOMPARE(ProbeFile::OnsetDelay(probe, r), delay);
}

void TestProbe::readmeZones()
{
    QCOMPARE(fProbe::ReadmeLine(QStringLiteral("12/27/26"), QStringLiteral("18:03:01"), QStringLiteral("note")),
             QStringLiteral("12/27/26      18:03:01      note\r\n"));
}

void TestProbe::folderText()
{
    const QString shortPath = QStringLiteral("/lab/probes.csv");
    QCOMPARE(ProbeFile::FolderText(shortPath), shortPath);
    const QString longPath = u"/" + QString(60, u'a') + u"/probes.csv";
    QCOMPARE(ProbeFile::FolderText(longPath).size(), 50);
    QVERIFY(ProbeFile::FolderText(longPath).startsWith(u"...") &&
            longPath.endsWith(ProbeFile::FolderText(longPath).mid(3)));
}

void TestProbe::keyAfterOnset()
{
    writeProbes("1,beep,\"tone(440,50)\",1000,1000,\"1,2,10\"\r\n");
    auto probe = loadProbe();
    probe->StartProbe(1);
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(probe->currentProbe(), 1, 3000);
    QVERIFY2(clock.elapsed() >= 995, "the probe comes at its onset");
    QTest::qWait(150);
    QTest::keyClick(&m_itemWindow, Qt::Key_2);
    QTRY_COMPARE(probe->currentProbe(), 0);
    const ProbeResult &result = probe->results().first();
    QCOMPARE(result.Key, qint16(2));
    QVERIFY2(result.OnsetTime >= 1000 && result.OnsetTime < 1100, qPrintable(QString::number(result.OnsetTime)));
    QVERIFY2(result.ResponseTime >= 150 && result.ResponseTime < 260, qPrintable(QString::number(result.ResponseTime)));
}

void TestProbe::noResponseSkipsProbeDueTooSoon()
{
    FixedRandom draw(0.5f);
    ScopedRandomSource scope(&draw);
    writeProbes("1,first,\"tone(440,50,,3000)\",2000,3000,1\r\n1,second,\"tone(440,50)\",3500,3600,1\r\n");
    auto probe = loadProbe();
    probe->StartProbe(1);
    // The first comes at 2500 ms and waits 3000 ms: the second would be due
    // 600 ms ahead, under the 1000 ms a probe is armed at least, and is skipped.
    QTRY_COMPARE_WITH_TIMEOUT(probe->currentProbe(), 1, 4000);
    QTRY_COMPARE_WITH_TIMEOUT(probe->currentProbe(), 0, 5000);
    const auto &results = probe->results();
    QCOMPARE(results.at(0).Name, QStringLiteral("first"));
    QCOMPARE(results.at(0).OnsetTime, -1);
    QCOMPARE(results.at(0).Key, qint16(-1));
    QCOMPARE(results.at(0).ResponseTime, -1);
    QCOMPARE(results.at(1).OnsetTime, 0);
}

void TestProbe::startWhileRunningIsNoted()
{
    writeProbes("1,a,\"tone(440,50,,200)\",1000,1000,1\r\n2,b,\"tone(440,50)\",1000,1000,1\r\n");
    auto probe = loadProbe();
    probe->StartProbe(1);
    QTRY_COMPARE_WITH_TIMEOUT(probe->currentProbe(), 1, 3000);
    probe->StartProbe(2);
    QFile readme(probe->readmePath());
    QVERIFY(readme.open(QIODevice::ReadOnly));
    QVERIFY(readme.readAll().contains("Can't run probe set 2 because last probe set is still running.\r\n"));
    probe->Unload();
    QTest::qWait(300);
    QCOMPARE(probe->currentProbe(), 0);
}

void TestProbe::pulseProbe()
{
    writeProbes("1,mark,\"ttl(255,888,10,300)\",1000,1000,57\r\n");
    QList<std::tuple<int, int, double>> pulses;
    fProbe probe([&pulses](std::int16_t port, std::int16_t value, double duration) {
        pulses.append({port, value, duration});
    });
    bool needsPorts = false;
    probe.Load(&needsPorts);
    QVERIFY(needsPorts);
    probe.StartProbe(1);
    QTRY_COMPARE_WITH_TIMEOUT(pulses.size(), 1, 3000);
    QCOMPARE(pulses.first(), std::make_tuple(888, 255, 10.0));
    QTest::keyClick(&m_itemWindow, Qt::Key_Space);
    QTRY_COMPARE(probe.currentProbe(), 0);
    QCOMPARE(probe.results().first().Key, qint16(57));
}

void TestProbe::missingFileStillWritesCase()
{
    auto probe = loadProbe();
    QVERIFY(!probe->probesActive());
    QCOMPARE(m_dialogs.prompts(), QStringList{QStringLiteral("The probe task input file 'probes.csv' was not found.")});
    probe->StartProbe(1);
    probe->WriteProbeData();
    QVERIFY(QFile::exists(probe->dataFilePath()));
}

void TestProbe::dataFileVariablesInOrder()
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("pspp-convert"));
    if (convert.isEmpty())
        QSKIP("PSPP is not installed");
    writeProbes("1,zeta,\"tone(440,50)\",1000,1000,1\r\n1,alpha,\"tone(440,50)\",1000,1000,1\r\n");
    auto probe = loadProbe();
    probe->WriteProbeData();
    probe->WriteProbeData();
    const QString csv = m_dir->filePath(QStringLiteral("probes.csv.out.csv"));
    QCOMPARE(QProcess::execute(convert, {probe->dataFilePath(), csv}), 0);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.first().trimmed(),
             QByteArray("Subject,Date,Time,Folder,alpha_t,alpha_k,alpha_r,zeta_t,zeta_k,zeta_r"));
    QVERIFY(lines.at(1).startsWith("S9,"));
    QVERIFY(lines.at(2).startsWith("S9,"));
}

QTEST_MAIN(TestProbe)
#include "tst_probe.moc"
