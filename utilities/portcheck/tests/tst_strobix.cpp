#include "platform/DialogService.h"
#include "platform/ParallelPorts.h"
#include "platform/testing/FakeParallelPorts.h"
#include "platform/testing/ScriptedDialogService.h"
#include "utilities/portcheck/frmMain.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace strobix;

using platform::FakeParallelPorts;

class TestStrobix : public QObject
{
    Q_OBJECT

private slots:
    void portList_data();
    void portList();
    void portRule_data();
    void portRule();
    void monitorFollowsTypedPort_data();
    void monitorFollowsTypedPort();
    void sendWithoutDuration();
    void pulseRestoresOldValue();
    void secondSendDuringPulseKeepsOriginal();
    void addressesOutsideTheListAreRefused();
    void ppdevBasesFromProc();

private:
    static void type(QLineEdit *box, const QString &text)
    {
        // Ctrl+A, then the text typed over the selection, as a user replaces a box's text.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
};

void TestStrobix::portList_data()
{
    QTest::addColumn<QList<std::uint16_t>>("bases");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("shown");
    QTest::newRow("LPT1 only") << QList<std::uint16_t>{888, 0, 0} << 0
                               << QStringList{QStringLiteral("888 (LPT1: 378H)"), QStringLiteral("LPT2: absent"),
                                              QStringLiteral("LPT3: absent")}
                               << QStringLiteral("888 (LPT1: 378H)");
    QTest::newRow("errors, LPT2 first present")
        << QList<std::uint16_t>{0, 632, 0} << 1
        << QStringList{QStringLiteral("LPT1: Error"), QStringLiteral("632 (LPT2: 278H)"), QStringLiteral("LPT3: Error")}
        << QStringLiteral("632 (LPT2: 278H)");
    QTest::newRow("none") << QList<std::uint16_t>{} << 0
                          << QStringList{QStringLiteral("LPT1: absent"), QStringLiteral("LPT2: absent"),
                                         QStringLiteral("LPT3: absent")}
                          << QString();
}

void TestStrobix::portList()
{
    QFETCH(QList<std::uint16_t>, bases);
    QFETCH(int, state);
    QFETCH(QStringList, entries);
    QFETCH(QString, shown);
    FakeParallelPorts ports(bases, state);
    frmMain window(ports);
    window.Load();
    auto *box = window.findChild<QComboBox *>(QStringLiteral("cbPort"));
    QStringList listed;
    for (int i = 0; i < box->count(); ++i)
        listed << box->itemText(i);
    QCOMPARE(listed, entries);
    QCOMPARE(box->currentText(), shown);
}

void TestStrobix::portRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("port");
    QTest::newRow("lpt2") << QStringLiteral("lpt2") << 632.0;
    QTest::newRow("lpt3 absent") << QStringLiteral("lpt3") << 0.0;
    QTest::newRow("upper case is no name") << QStringLiteral("LPT2") << 0.0;
    QTest::newRow("list entry") << QStringLiteral("888 (LPT1: 378H)") << 888.0;
    QTest::newRow("absent entry") << QStringLiteral("LPT2: absent") << 0.0;
    QTest::newRow("hexadecimal") << QStringLiteral("&H378") << 888.0;
    QTest::newRow("typed") << QStringLiteral(" 956") << 956.0;
}

void TestStrobix::portRule()
{
    QFETCH(QString, text);
    QFETCH(double, port);
    FakeParallelPorts ports({888, 632});
    QCOMPARE(frmMain::PortOf(text, ports), port);
}

void TestStrobix::monitorFollowsTypedPort_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestStrobix::monitorFollowsTypedPort()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    FakeParallelPorts ports({888, 632});
    ports.set(888, 17);
    ports.set(632, 3);
    frmMain window(ports);
    window.Load();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *monitor = window.findChild<QLabel *>(QStringLiteral("lMonitor"));
    QTRY_COMPARE(monitor->text(), QStringLiteral("Port 888 = 17"));
    // Keys go to the window as the display server's do, so they reach
    // whichever widget holds the focus once the user has clicked into the box.
    auto *edit = window.findChild<QComboBox *>(QStringLiteral("cbPort"))->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : QStringLiteral("lpt"))
        QTest::keyClick(window.windowHandle(), Qt::Key(Qt::Key_A + (c.unicode() - 'a')), Qt::NoModifier);
    QTest::keyClick(window.windowHandle(), Qt::Key_2);
    QCOMPARE(edit->text(), QStringLiteral("lpt2"));
    QTest::keyClick(window.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window.currentPort(), 632.0);
    QTRY_COMPARE(monitor->text(), QStringLiteral("Port 632 = 3"));
    type(edit, QStringLiteral("956"));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cmdRead")), Qt::LeftButton);
    QTRY_COMPARE(monitor->text(), QStringLiteral("Port 956 = absent"));
}

void TestStrobix::sendWithoutDuration()
{
    FakeParallelPorts ports({888});
    frmMain window(ports);
    window.Load();
    type(window.findChild<QLineEdit *>(QStringLiteral("txtByteValue")), QStringLiteral("255"));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cmdTest")), Qt::LeftButton);
    QTest::qWait(50);
    QCOMPARE(ports.writes().size(), 1);
    QCOMPARE(ports.Inp(888), std::optional<std::uint8_t>(255));
}

void TestStrobix::pulseRestoresOldValue()
{
    FakeParallelPorts ports({888});
    ports.set(888, 9);
    frmMain window(ports);
    window.Load();
    type(window.findChild<QLineEdit *>(QStringLiteral("txtByteValue")), QStringLiteral("1"));
    type(window.findChild<QLineEdit *>(QStringLiteral("txtDuration")), QStringLiteral("10"));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cmdTest")), Qt::LeftButton);
    QTRY_COMPARE(ports.writes().size(), 2);
    const auto &writes = ports.writes();
    QCOMPARE(writes.at(0).value, 1);
    QCOMPARE(writes.at(1).value, 9);
    QCOMPARE(writes.at(1).address, 888);
    const auto length = std::chrono::duration<double, std::milli>(writes.at(1).at - writes.at(0).at).count();
    QVERIFY2(length >= 9.5 && length < 30, qPrintable(QString::number(length)));
}

void TestStrobix::secondSendDuringPulseKeepsOriginal()
{
    FakeParallelPorts ports({888});
    ports.set(888, 9);
    frmMain window(ports);
    window.Load();
    type(window.findChild<QLineEdit *>(QStringLiteral("txtByteValue")), QStringLiteral("1"));
    type(window.findChild<QLineEdit *>(QStringLiteral("txtDuration")), QStringLiteral("200"));
    auto *send = window.findChild<QPushButton *>(QStringLiteral("cmdTest"));
    QTest::mouseClick(send, Qt::LeftButton);
    type(window.findChild<QLineEdit *>(QStringLiteral("txtByteValue")), QStringLiteral("2"));
    QTest::mouseClick(send, Qt::LeftButton);
    QCOMPARE(ports.Inp(888), std::optional<std::uint8_t>(2));
    QTRY_COMPARE(ports.writes().size(), 3);
    QCOMPARE(ports.Inp(888), std::optional<std::uint8_t>(9));
}

void TestStrobix::addressesOutsideTheListAreRefused()
{
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    FakeParallelPorts ports({888});
    frmMain window(ports);
    window.Load();
    type(window.findChild<QComboBox *>(QStringLiteral("cbPort"))->lineEdit(), QStringLiteral("956"));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cmdTest")), Qt::LeftButton);
    QVERIFY(ports.writes().isEmpty());
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(dialogs.shown().first().prompt.startsWith(u"956 is not the address of a parallel port"));
}

void TestStrobix::ppdevBasesFromProc()
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("proc/parport0"));
    QDir(root.path()).mkpath(QStringLiteral("proc/parport1"));
    QDir(root.path()).mkpath(QStringLiteral("dev"));
    QFile base(root.filePath(QStringLiteral("proc/parport0/base-addr")));
    QVERIFY(base.open(QIODevice::WriteOnly));
    base.write("888\t1912\n");
    base.close();
    QFile device(root.filePath(QStringLiteral("dev/parport0")));
    QVERIFY(device.open(QIODevice::WriteOnly));
    device.close();
    platform::PpdevPorts ports(root.filePath(QStringLiteral("proc")), root.filePath(QStringLiteral("dev")));
    QCOMPARE(ports.GetLPTPortAddress(1), 888);
    QCOMPARE(ports.GetLPTPortAddress(2), 0);
    QCOMPARE(ports.GetLastState(), 0);
    QVERIFY(!ports.isPort(889));
    // A plain file is no ppdev device: the claim fails and nothing is written.
    QVERIFY(!ports.Outp(888, 1));
    QVERIFY(!ports.Outp(956, 1));
}

QTEST_MAIN(TestStrobix)
#include "tst_strobix.moc"
