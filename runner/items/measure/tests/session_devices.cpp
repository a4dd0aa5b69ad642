// A whole session with the device windows: markers on items (a port pulse
// and serial texts), a probe set over three items, and answers from a
// response box on a real pseudo-terminal pair, to the data files on disk.
// The subject code holds a comma, which must not split the serial
// recording's marker lines.
#include "SessionRig.h"
#include "platform/testing/FakeParallelPorts.h"

#include "platform/ParallelPorts.h"
#include "platform/SettingsStore.h"
#include "platform/testing/PulseTestServer.h"
#include "runner/items/choice/fScale.h"
#include "runner/items/measure/DeviceWindows.h"
#include "runner/items/measure/fProbe.h"
#include "runner/shell/tests/support/InstalledDeviceServices.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace runner::engine;
using namespace runner::items;
using namespace runner::shell;

using namespace Qt::StringLiterals;

class TestDeviceSession : public QObject
{
    Q_OBJECT

private slots:
    void wholeSession();
};

void TestDeviceSession::wholeSession()
{
    const QString socat = QStandardPaths::findExecutable(u"socat"_s);
    const QString convert = QStandardPaths::findExecutable(u"pspp-convert"_s);
    if (socat.isEmpty() || convert.isEmpty())
        QSKIP("socat and PSPP are needed");
    PulseTestServer pulse;
    QString error;
    if (!pulse.start(&error))
        qWarning("probe tones go nowhere: %s", qPrintable(error));

    SessionRig rig;
    QTemporaryDir pair;
    const QString runnerEnd = pair.filePath(u"runner"_s);
    const QString boxEnd = pair.filePath(u"box"_s);
    QProcess link;
    auto stopLink = qScopeGuard([&link] {
        link.kill();
        link.waitForFinished();
    });
    link.start(socat, {u"pty,raw,echo=0,link="_s + runnerEnd, u"pty,raw,echo=0,link="_s + boxEnd});
    QVERIFY(link.waitForStarted());
    QTRY_VERIFY(QFile::exists(runnerEnd) && QFile::exists(boxEnd));
    const int box = ::open(boxEnd.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(box >= 0);
    platform::SettingsStore::SaveSetting(u"Sorvanta"_s, u"Serial Ports"_s, u"COM2"_s, runnerEnd);

    platform::FakeParallelPorts ports({888});
    InstalledDeviceServices installed(ports);
    DeviceWindows &devices = installed.devices();

    const QDir experiment(rig.experimentFolder());
    QFile comport(experiment.filePath(u"comport.txt"_s));
    QVERIFY(comport.open(QIODevice::WriteOnly));
    comport.write("Response box\r\n2,9600,N,8,1\r\n\r\n");
    comport.close();
    QFile probes(experiment.filePath(u"probes.csv"_s));
    QVERIFY(probes.open(QIODevice::WriteOnly));
    // A probe without keys ends its record with an empty field; the record
    // after it keeps its own set number.
    probes.write("set,name,stimulus,min,max,keys\r\n2,quiet,\"tone(880,80,,1000)\",1000,1000,\r\n"
                 "1,beep,\"tone(880,80,,2000)\",1000,1000,57\r\n");
    probes.close();

    rig.createQuestionnaire(
        u"devices.que"_s,
        {SessionRig::item(1, u"Scale Response"_s, u"first"_s, {{u"Parameters"_s, u"(p5,*1,<255:888:10x)"_s}}),
         SessionRig::item(2, u"Scale Response"_s, u"second"_s, {{u"Parameters"_s, u"(p5,<S2x)"_s}}),
         SessionRig::item(3, u"Scale Response"_s, u"third"_s, {{u"Parameters"_s, u"(p5)"_s}})});
    rig.createExperiment(u"devices.exp"_s, {SessionRig::entry(u"1"_s, 1, u"devices.que"_s)});
    QVERIFY(rig.start(u"devices.exp"_s, u"S,4"_s, u"1"_s));

    // first: the pulse went out as the item came; the probe sounds 1 s into
    // the item and the space bar answers it; then the item's own answer.
    QTRY_VERIFY(qobject_cast<fScale *>(rig.window()));
    QTRY_VERIFY(!ports.writes().isEmpty());
    QCOMPARE(ports.writes().first().value, 255);
    QTRY_COMPARE(ports.writes().size(), 2);
    QCOMPARE(ports.writes().at(1).value, 0);
    QTRY_VERIFY_WITH_TIMEOUT(devices.probe() && devices.probe()->currentProbe() == 1, 3000);
    QTest::qWait(200);
    QTest::keyClick(rig.window(), Qt::Key_Space);
    QTRY_COMPARE(devices.probe()->currentProbe(), 0);
    QTest::keyClick(rig.window(), Qt::Key_2);

    // second: its marker goes out on the serial port; a recording follows.
    QTRY_VERIFY(qobject_cast<fScale *>(rig.window()) && Session().CurrentItem == 2);
    QByteArray marker;
    for (int i = 0; i < 100 && marker.size() < 2; ++i) {
        char buffer[16];
        const ssize_t n = ::read(box, buffer, sizeof buffer);
        if (n > 0)
            marker.append(buffer, n);
        QTest::qWait(10);
    }
    QCOMPARE(marker, QByteArray("s2"));
    QCOMPARE(::write(box, "{EEG 1}", 7), ssize_t(7));
    QTRY_VERIFY(Session().ComDump.contains(u"EEG 1"));
    QTest::qWait(250);
    QTest::keyClick(rig.window(), Qt::Key_4);

    // third: answered from the response box, code 3 pressing F3.
    QTRY_VERIFY(qobject_cast<fScale *>(rig.window()) && Session().CurrentItem == 3);
    QTest::qWait(250);
    QCOMPARE(::write(box, "3", 1), ssize_t(1));
    QTRY_VERIFY_WITH_TIMEOUT(rig.output->written, 5000);

    QCOMPARE(rig.output->Responses(1, 1, 1), QVariant(2));
    QCOMPARE(rig.output->Responses(1, 2, 1), QVariant(4));
    QCOMPARE(rig.output->Responses(1, 3, 1), QVariant(3));
    const QString data = rig.experimentFolder() + u"/data"_s;
    QTRY_VERIFY(QFile::exists(data + u"/comdata.txt"_s));
    QFile comdata(data + u"/comdata.txt"_s);
    QVERIFY(comdata.open(QIODevice::ReadOnly));
    const QByteArray recording = comdata.readAll();
    QVERIFY2(recording.startsWith("{,S 4,second,") && recording.contains("\nEEG 1},S 4,second,") &&
                 recording.count(',') == 6,
             recording.constData());
    const QString csv = pair.filePath(u"probes.csv"_s);
    QCOMPARE(QProcess::execute(convert, {data + u"/probes.sav"_s, csv}), 0);
    QFile cases(csv);
    QVERIFY(cases.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = cases.readAll().split('\n');
    QCOMPARE(lines.first().trimmed(),
             QByteArray("Subject,Date,Time,Folder,beep_t,beep_k,beep_r,quiet_t,quiet_k,quiet_r"));
    // The data file holds the code as entered (PSPP quotes it for its comma).
    QVERIFY2(lines.at(1).startsWith("\"S,4\","), lines.at(1).constData());
    const QList<QByteArray> values = lines.at(1).trimmed().mid(6).split(',');
    QCOMPARE(values.size(), 9);
    QCOMPARE(values.at(4), QByteArray("57"));
    QVERIFY2(values.at(3).toInt() >= 1000 && values.at(5).toInt() >= 150, lines.at(1).constData());
    QCOMPARE(values.mid(6), (QList<QByteArray>{"0", "0", "0"}));

    ::close(box);
}

QTEST_MAIN(TestDeviceSession)
#include "session_devices.moc"
