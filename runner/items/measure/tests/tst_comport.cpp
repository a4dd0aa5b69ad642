#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SessionState.h"
#include "runner/items/measure/ComPortConfig.h"
#include "runner/items/measure/fComPort.h"

#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

using namespace runner::engine;
using namespace runner::items;

namespace {

// The window in front, as an item window takes the keys.
class KeyTarget : public QWidget
{
public:
    QList<int> pressed;
    int released = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override { pressed << event->key(); }
    void keyReleaseEvent(QKeyEvent *) override { ++released; }
};

} // namespace

class TestComPort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void settingsLine();
    void keyMap_data();
    void keyMap();
    void codesPressKeys();
    void recordingAndComData();
    void markersGoOutAndFailureIsToldOnce();

private:
    void writeDevice(const QByteArray &bytes);
    QByteArray readDevice(int atLeast);

    QTemporaryDir m_dir;
    QProcess m_socat;
    QString m_runner;
    QString m_device;
    int m_deviceFd = -1;
};

void TestComPort::initTestCase()
{
    platform::SettingsStore::setRoot(m_dir.filePath(QStringLiteral("settings")));
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty())
        QSKIP("socat is not installed");
    // A pseudo-terminal pair: the runner opens one end as its serial port,
    // the test plays the response box on the other.
    m_runner = m_dir.filePath(QStringLiteral("runner-end"));
    m_device = m_dir.filePath(QStringLiteral("device-end"));
    m_socat.start(
        socat, {QStringLiteral("pty,raw,echo=0,link=") + m_runner, QStringLiteral("pty,raw,echo=0,link=") + m_device});
    QVERIFY(m_socat.waitForStarted());
    QTRY_VERIFY(QFile::exists(m_runner) && QFile::exists(m_device));
    m_deviceFd = ::open(m_device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(m_deviceFd >= 0);
    platform::SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Serial Ports"),
                                         QStringLiteral("COM1"), m_runner);
}

void TestComPort::cleanupTestCase()
{
    if (m_deviceFd >= 0)
        ::close(m_deviceFd);
    m_socat.kill();
    m_socat.waitForFinished();
    platform::SettingsStore::setRoot({});
}

void TestComPort::init()
{
    ResetSession();
    SessionState &s = Session();
    s.Identity.ExperimentFolder = m_dir.path();
    s.Identity.DataRoot = m_dir.path();
    s.Identity.SubjectId = QStringLiteral("7");
    QFile file(m_dir.filePath(QStringLiteral("comport.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Response box\r\n1, 9600, N, 8, 1\r\ncodes\r\n65,3\r\n\r\n5,\r\n");
}

void TestComPort::writeDevice(const QByteArray &bytes)
{
    QCOMPARE(::write(m_deviceFd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
}

QByteArray TestComPort::readDevice(int atLeast)
{
    QByteArray got;
    for (int i = 0; i < 200 && got.size() < atLeast; ++i) {
        char buffer[256];
        const ssize_t n = ::read(m_deviceFd, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, n);
        else
            QTest::qWait(10);
    }
    return got;
}

void TestComPort::settingsLine()
{
    const ComPortConfig config = ComPortConfig::read(m_dir.filePath(QStringLiteral("comport.txt")));
    QCOMPARE(config.portNumber(), 1);
    QCOMPARE(config.settings(), QStringLiteral("9600,N,8,1"));
    ComPortConfig::Line line;
    QVERIFY(ComPortConfig::parseSettings(config.settings(), line));
    QCOMPARE(line.baud, 9600);
    QCOMPARE(ComPortConfig::parse({QStringLiteral("x"), QStringLiteral("2,9600,N")}).settings(), QString());
    // A port number no port has is no port number, whatever its size.
    QCOMPARE(ComPortConfig::parse({QStringLiteral("x"), QStringLiteral("99999999999,9600,N,8,1")}).portNumber(), 0);
    QCOMPARE(ComPortConfig::parse({QStringLiteral("x"), QStringLiteral("-5e30,9600,N,8,1")}).portNumber(), 0);
}

void TestComPort::keyMap_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<int>("key");
    QTest::newRow("5 is mapped to nothing") << QStringLiteral("5") << 0;
    QTest::newRow("4 presses F4") << QStringLiteral("4") << 4;
    QTest::newRow("12") << QStringLiteral("12") << 12;
    QTest::newRow("13") << QStringLiteral("13") << 0;
    QTest::newRow("0") << QStringLiteral("0") << 0;
    QTest::newRow("-1") << QStringLiteral("-1") << 0;
    QTest::newRow("text") << QStringLiteral("abc") << 0;
    QTest::newRow("mapped 65") << QStringLiteral("65") << 3;
    QTest::newRow("256 has no entry") << QStringLiteral("256") << 0;
    QTest::newRow("beyond any number") << QStringLiteral("170e888") << 0;
}

void TestComPort::keyMap()
{
    QFETCH(QString, received);
    QFETCH(int, key);
    const ComPortConfig config = ComPortConfig::read(m_dir.filePath(QStringLiteral("comport.txt")));
    QCOMPARE(config.keyFor(received), key);
    QCOMPARE(ComPortConfig().keyFor(QStringLiteral("5")), 5);
}

void TestComPort::codesPressKeys()
{
    KeyTarget window;
    window.show();
    window.activateWindow();
    window.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    fComPort port;
    port.Load(m_dir.path());
    QVERIFY2(port.isOpen(), "the runner's end of the pair opens as COM1");
    QCOMPARE(Session().ComPortOpen, qint16(-1));

    writeDevice("4");
    QTRY_COMPARE(window.pressed, QList<int>{Qt::Key_F4});
    QCOMPARE(window.released, 1);
    // A code split over two reads is one code.
    writeDevice("1");
    QTest::qWait(3);
    writeDevice("2");
    QTRY_COMPARE(window.pressed.size(), 2);
    QCOMPARE(window.pressed.last(), int(Qt::Key_F12));
    // Presses come apart in time, as a participant's do.
    for (const char *nothing : {"13", "0", "abc", "5", "1e999"}) {
        writeDevice(nothing);
        QTest::qWait(40);
    }
    writeDevice("65\r");
    QTRY_COMPARE(window.pressed.size(), 3);
    QTest::qWait(50);
    QCOMPARE(window.pressed.last(), int(Qt::Key_F3));
    QCOMPARE(window.pressed.size(), 3);
}

void TestComPort::recordingAndComData()
{
    SessionState &s = Session();
    s.ItemTable.resize(2);
    s.ItemTable[1].VarName = QStringLiteral("q1");
    s.CurrentItem = 1;
    s.ItemOnsetTime = platform::timeGetTime() - 1234;
    KeyTarget window;
    window.show();
    window.setFocus();
    fComPort port;
    port.Receive(QStringLiteral("{ABC"));
    const QStringList marker = s.ComDump.section(u'\n', 0, 0).split(u',');
    QCOMPARE(marker.mid(0, 3), (QStringList{QStringLiteral("{"), QStringLiteral("7"), QStringLiteral("q1")}));
    QVERIFY2(marker.value(3).toInt() >= 1234 && marker.value(3).toInt() < 1300, qPrintable(s.ComDump));
    QCOMPARE(s.ComDump.section(u'\n', 1), QStringLiteral("ABC"));
    port.Receive(QStringLiteral("4"));
    QVERIFY2(window.pressed.isEmpty(), "nothing is pressed while recording");
    port.Receive(QStringLiteral("DE}"));
    QVERIFY(s.ComDump.contains(u"\nABC4DE},7,q1,12"));
    port.Receive(QStringLiteral("4"));
    QTRY_COMPARE(window.pressed.size(), 1);

    QVERIFY(port.MSC_SaveComDump());
    s.ComDump = QStringLiteral("second");
    QVERIFY(port.MSC_SaveComDump());
    QFile data(m_dir.filePath(QStringLiteral("data/comdata.txt")));
    QVERIFY(data.open(QIODevice::ReadOnly));
    const QByteArray bytes = data.readAll();
    QVERIFY(bytes.endsWith("}\r\nsecond\r\n") || bytes.contains("second\r\n"));
    QCOMPARE(bytes.count("\r\n"), 2);
}

void TestComPort::markersGoOutAndFailureIsToldOnce()
{
    fComPort port;
    port.Load(m_dir.path());
    port.MSC_Send(QStringLiteral("S1"));
    QCOMPARE(readDevice(2), QByteArray("S1"));

    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    QFile file(m_dir.filePath(QStringLiteral("comport.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x\r\n9,9600,N,8,1\r\n");
    file.close();
    fComPort missing;
    missing.Load(m_dir.path());
    QVERIFY(!missing.isOpen());
    missing.MSC_Send(QStringLiteral("S1"));
    missing.MSC_Send(QStringLiteral("S2"));
    QCOMPARE(dialogs.shown().size(), 1);
    // The error, then the port, its device and the setting that names it.
    QCOMPARE(dialogs.shown().first().prompt,
             QStringLiteral("1No such file or directory\n\nSerial port COM9 is the device /dev/ttyS8 (COM9 in the "
                            "section [Serial Ports] of the Sorvanta settings names its device)."));

    // A device set for the port that is not there.
    dialogs.clear();
    platform::SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Serial Ports"),
                                         QStringLiteral("COM9"), m_dir.filePath(QStringLiteral("unplugged")));
    fComPort unplugged;
    unplugged.Load(m_dir.path());
    unplugged.MSC_Send(QStringLiteral("S1"));
    QCOMPARE(dialogs.prompts(), QStringList{u"1No such file or directory\n\nSerial port COM9 is the device " +
                                            m_dir.filePath(QStringLiteral("unplugged")) +
                                            u" (COM9 in the section [Serial Ports] of the Sorvanta settings "
                                            u"names its device)."});
}

QTEST_MAIN(TestComPort)
#include "tst_comport.moc"
