#include "platform/InstanceLink.h"

#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace platform {

const QString InstanceLink::Topic = QStringLiteral("Sorvanta Experiment Editor|First Server");
const QString InstanceLink::Item = QStringLiteral("txtclient");
const QString InstanceLink::Answer = QStringLiteral("OK");

namespace {
constexpr int connectTimeoutMs = 2000;
constexpr int defaultAnswerTimeoutMs = 5000;
int answerTimeoutMs = defaultAnswerTimeoutMs;
// The item line, the text line and their line ends, as UTF-8.
constexpr qint64 maximumMessageBytes = 64 + 4 * InstanceLink::MaximumText;
} // namespace

void InstanceLink::setAnswerTimeoutMs(int ms)
{
    answerTimeoutMs = ms > 0 ? ms : defaultAnswerTimeoutMs;
}

QString InstanceLink::defaultServerName()
{
    // The runtime folder belongs to the user alone (mode 0700), so no other
    // user can reach the socket.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? Topic : QDir(runtime).filePath(Topic);
}

InstanceLink::InstanceLink(const QString &serverName, QObject *parent) : QObject(parent), m_serverName(serverName) {}

InstanceLink::~InstanceLink() = default;

bool InstanceLink::otherInstanceRunning()
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

InstanceLink::SendResult InstanceLink::SendCommand(const QString &text, int *errorNumber, QString *errorText,
                                                   QString *answer)
{
    QLocalSocket socket;
    auto fail = [&]() {
        if (errorNumber)
            *errorNumber = int(socket.error());
        if (errorText)
            *errorText = socket.errorString();
        return SendResult::LinkFailed;
    };
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(connectTimeoutMs))
        return fail();
    socket.write(Item.toUtf8() + '\n' + text.toUtf8() + '\n');
    if (!socket.flush() && socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(connectTimeoutMs))
        return fail();

    // Wait in an event loop rather than blocking, so that pending window
    // events run meanwhile (and a server in this same process can answer).
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::readyRead, &loop, [&]() {
        if (socket.canReadLine())
            loop.quit();
    });
    connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    timeout.start(answerTimeoutMs);
    if (!socket.canReadLine())
        loop.exec();
    const QString reply = QString::fromUtf8(socket.readLine(64)).trimmed();
    if (answer)
        *answer = reply;
    socket.disconnectFromServer();
    return reply == Answer ? SendResult::Answered : SendResult::NotAnswered;
}

bool InstanceLink::listen()
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    // In the runtime folder the socket is private already. Elsewhere (no
    // runtime folder: the shared temporary folder) only the user may connect;
    // Qt then renames its socket into place, so the check for a running
    // instance must come first, as it does.
    if (!QDir::isAbsolutePath(m_serverName))
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        // Another editor starting at the same moment may have just taken the
        // socket; only a socket nobody answers on is a dead instance's.
        if (otherInstanceRunning())
            return false;
        QLocalServer::removeServer(m_serverName);
        if (!m_server->listen(m_serverName))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this]() {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serveConnection(socket);
    });
    return true;
}

bool InstanceLink::isListening() const
{
    return m_server && m_server->isListening();
}

bool InstanceLink::acceptable(const QString &text)
{
    if (text.isEmpty() || text.size() > MaximumText || !text.startsWith(QLatin1Char('/')))
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

void InstanceLink::serveConnection(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A client that says nothing is dropped after a while.
    QTimer::singleShot(answerTimeoutMs, socket, [socket]() { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
        if (socket->bytesAvailable() > maximumMessageBytes) {
            socket->abort();
            return;
        }
        QByteArray buffered = socket->peek(maximumMessageBytes);
        if (buffered.count('\n') < 2)
            return;
        const QString item = QString::fromUtf8(socket->readLine()).chopped(1);
        const QString text = QString::fromUtf8(socket->readLine()).chopped(1);
        // One item and one text, nothing more: a text with a line break in it is no path.
        if (item != Item || socket->bytesAvailable() > 0 || (!text.isEmpty() && text != Answer && !acceptable(text))) {
            socket->abort();
            return;
        }
        socket->write(Answer.toUtf8() + '\n');
        socket->flush();
        // Handed on only once the socket's signal has returned: opening the
        // path may show a message box, whose event loop would let the
        // socket be deleted (its client has gone) while still inside it.
        if (text.isEmpty())
            QMetaObject::invokeMethod(
                this, [this]() { emit showRequested(); }, Qt::QueuedConnection);
        else if (text != Answer)
            QMetaObject::invokeMethod(
                this, [this, text]() { emit pathReceived(text); }, Qt::QueuedConnection);
    });
}

} // namespace platform
