// The stand-in for sending WM_COPYDATA to a window by its title: a private
// local socket, one bounded message per connection, answered after the
// receiver's handler has run.
#include "platform/CopyDataChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <functional>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs `work` on another thread (a sender is another program) while this
// thread's event loop serves the receiver.
template <typename Work> auto aside(Work work)
{
    std::atomic<bool> done = false;
    decltype(work()) result{};
    std::thread thread([&] {
        result = work();
        done = true;
    });
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 10000);
    thread.join();
    if (!finished)
        qWarning("the sender did not finish");
    return result;
}

QByteArray number(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// A hand-made frame whose data length claims `claimed` bytes; returns the reply byte.
char rawSend(const QString &path, quint32 claimed, const QByteArray &data)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000))
        return 0;
    socket.write("SVCD" + number(3) + number(1) + "k" + number(claimed) + data);
    socket.waitForBytesWritten(2000);
    if (!socket.waitForReadyRead(5000))
        return 0;
    char reply = 0;
    socket.read(&reply, 1);
    return reply;
}

} // namespace

class TestCopyData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void deliveredAfterTheHandler();
    void oversizedClaimsAreRefusedUnread();
    void oneReceiverPerTitle();

private:
    QTemporaryDir m_runtime;
};

void TestCopyData::initTestCase()
{
    QFile(m_runtime.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
}

void TestCopyData::deliveredAfterTheHandler()
{
    QCOMPARE(platform::CopyDataChannel::send(u"Nobody"_s, 3, "k", "x"),
             platform::CopyDataChannel::SendResult::NoReceiver);

    platform::CopyDataServer server;
    QList<QByteArray> seen;
    bool handlerDone = false;
    server.setHandler([&](quint32 code, const QByteArray &key, const QByteArray &data) {
        seen.append(QByteArray::number(code) + ':' + key + ':' + data);
        handlerDone = true;
        return key == "good";
    });
    QVERIFY(server.listen(u"Receiver_Main"_s));
    const QString path = platform::CopyDataChannel::socketPath(u"Receiver_Main"_s);
    QCOMPARE(QFileInfo(path).absolutePath(), m_runtime.path() + u"/sorvanta-suite"_s);
    QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).permissions() & 0x0777,
             QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);

    QCOMPARE(aside([] { return platform::CopyDataChannel::send(u"Receiver_Main"_s, 3, "good", "a,1,none"); }),
             platform::CopyDataChannel::SendResult::Delivered);
    QVERIFY(handlerDone);
    QCOMPARE(aside([] { return platform::CopyDataChannel::send(u"Receiver_Main"_s, 7, "bad", "z"); }),
             platform::CopyDataChannel::SendResult::Refused);
    QCOMPARE(seen, (QList<QByteArray>{"3:good:a,1,none", "7:bad:z"}));
    // Longer than the receiver's buffer: never sent.
    QCOMPARE(platform::CopyDataChannel::send(u"Receiver_Main"_s, 3, "good", QByteArray(10001, 'x')),
             platform::CopyDataChannel::SendResult::Refused);
    QCOMPARE(seen.size(), 2);
}

void TestCopyData::oversizedClaimsAreRefusedUnread()
{
    platform::CopyDataServer server;
    int handled = 0;
    server.setHandler([&](quint32, const QByteArray &, const QByteArray &) { return ++handled, true; });
    QVERIFY(server.listen(u"Receiver_Main"_s));
    const QString path = platform::CopyDataChannel::socketPath(u"Receiver_Main"_s);
    QCOMPARE(aside([&] { return rawSend(path, 20000, QByteArray(64, 'x')); }), 'R');
    QCOMPARE(aside([&] { return rawSend(path, 3, "abc"); }), 'A');
    QCOMPARE(handled, 1);
}

void TestCopyData::oneReceiverPerTitle()
{
    platform::CopyDataServer first;
    QVERIFY(first.listen(u"Receiver_Main"_s));
    platform::CopyDataServer second;
    QVERIFY(!second.listen(u"Receiver_Main"_s));
    QVERIFY(second.errorString().contains(u"Receiver_Main"_s));
    first.close();
    // The socket file left behind by a receiver that is gone does not count.
    QVERIFY(second.listen(u"Receiver_Main"_s));
}

QTEST_MAIN(TestCopyData)
#include "tst_copydata.moc"
