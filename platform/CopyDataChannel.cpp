#include "platform/CopyDataChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>

#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcCopyData, "sorvanta.copydata")

namespace platform {

namespace {

constexpr char Accepted = 'A';
constexpr char RefusedByReceiver = 'R';

// The user's runtime folder (XDG_RUNTIME_DIR, else a folder of our own under
// the temporary folder), with a "sorvanta-suite" folder that only we may enter.
QString privateFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath() + QStringLiteral("/sorvanta-runtime-") + QString::number(::getuid());
    const QString folder = base + QStringLiteral("/sorvanta-suite");
    QDir().mkpath(folder);
    const QByteArray native = QFile::encodeName(folder);
    ::chmod(native.constData(), 0700);
    struct stat info
    {
    };
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 0077) != 0) {
        qCWarning(lcCopyData) << "the runtime folder" << folder << "is not private to this user";
        return {};
    }
    return folder;
}

} // namespace

QString CopyDataChannel::socketPath(const QString &windowTitle)
{
    const QString folder = privateFolder();
    if (folder.isEmpty() || windowTitle.isEmpty() || windowTitle.contains(u'/'))
        return {};
    return folder + u'/' + windowTitle;
}

CopyDataChannel::SendResult CopyDataChannel::send(const QString &windowTitle, quint32 dwData, const QByteArray &key,
                                                  const QByteArray &data, int timeoutMs)
{
    if (data.size() > MaxData || key.size() > MaxKey)
        return SendResult::Refused;
    const QString path = socketPath(windowTitle);
    if (path.isEmpty())
        return SendResult::NoReceiver;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000))
        return SendResult::NoReceiver;

    socket.write(CopyDataFrame::encode(dwData, key, data));
    if (!socket.waitForBytesWritten(timeoutMs < 0 ? 30000 : timeoutMs))
        return SendResult::NoReceiver;
    // The receiver answers once it has handled the message; it may run a
    // whole item change (and any box that shows) before that.
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(timeoutMs))
            return socket.state() == QLocalSocket::ConnectedState ? SendResult::NoReceiver : SendResult::Refused;
    }
    char reply = 0;
    socket.read(&reply, 1);
    return reply == Accepted ? SendResult::Delivered : SendResult::Refused;
}

CopyDataServer::CopyDataServer(QObject *parent) : QObject(parent) {}

CopyDataServer::~CopyDataServer()
{
    close();
}

bool CopyDataServer::listen(const QString &windowTitle)
{
    close();
    const QString path = CopyDataChannel::socketPath(windowTitle);
    if (path.isEmpty()) {
        m_error = QStringLiteral("The private runtime folder for '%1' cannot be used.").arg(windowTitle);
        return false;
    }
    {
        // A socket file that nobody answers on is left over from a program
        // that ended without closing it; a live one belongs to another runner.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(200)) {
            m_error = QStringLiteral("Another program already receives messages for '%1'.").arg(windowTitle);
            return false;
        }
    }
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    QLocalServer *server = m_server;
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            m_buffers.insert(socket, {});
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
    m_error.clear();
    return true;
}

void CopyDataServer::close()
{
    if (!m_server)
        return;
    m_server->close();
    // Closing may come from inside a message's handler (the answer that ends
    // the session): the sockets, children of the server, go with the event loop.
    m_server->deleteLater();
    m_server = nullptr;
    m_buffers.clear();
}

bool CopyDataServer::isListening() const
{
    return m_server && m_server->isListening();
}

void CopyDataServer::readFrom(QLocalSocket *socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    QByteArray &buffer = *it;
    buffer += socket->readAll();
    const auto refuse = [&](const char *why) {
        qCWarning(lcCopyData) << "message refused:" << why;
        m_buffers.remove(socket);
        socket->write(&RefusedByReceiver, 1);
        socket->disconnectFromServer();
    };
    CopyDataFrame frame;
    const char *why = nullptr;
    switch (CopyDataFrame::decode(buffer, frame, &why)) {
    case CopyDataFrame::State::Incomplete:
        return;
    case CopyDataFrame::State::Refused:
        return refuse(why);
    case CopyDataFrame::State::Complete:
        break;
    }
    m_buffers.remove(socket);
    // The handler may run an event loop (the next item may show a box):
    // the socket must outlive it even when the sender goes away meanwhile.
    QPointer<QLocalSocket> guard(socket);
    const bool taken = m_handler && m_handler(frame.dwData, frame.key, frame.data);
    if (!guard)
        return;
    const char reply = taken ? Accepted : RefusedByReceiver;
    socket->write(&reply, 1);
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace platform
