#pragma once

#include "platform/CopyDataFrame.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace platform {

// Stands in for finding a top-level window by its title and sending it a
// WM_COPYDATA message: the receiving program listens on a local socket named
// after the window title, in the user's private runtime folder (mode 0700,
// so no other user can connect), and the sender's call returns only once the
// receiver has handled the message, as a synchronous send does.
//
// One message per connection: a key (the sender's credential, checked by the
// receiver), the dwData code and at most MaxData bytes of data.
class CopyDataChannel
{
public:
    static constexpr int MaxData = CopyDataFrame::MaxData;
    static constexpr int MaxKey = CopyDataFrame::MaxKey;

    enum class SendResult { Delivered, Refused, NoReceiver };

    // The socket path for a window title; empty when the private runtime
    // folder cannot be made (or is not ours and private).
    static QString socketPath(const QString &windowTitle);

    // Sends and waits until the receiver has handled the message (no limit
    // with timeoutMs < 0). Data longer than MaxData is never sent (Refused).
    static SendResult send(const QString &windowTitle, quint32 dwData, const QByteArray &key, const QByteArray &data,
                           int timeoutMs = -1);
};

class CopyDataServer : public QObject
{
    Q_OBJECT

public:
    // Returns true when the message was taken; the sender learns the answer
    // only after the handler has returned.
    using Handler = std::function<bool(quint32 dwData, const QByteArray &key, const QByteArray &data)>;

    explicit CopyDataServer(QObject *parent = nullptr);
    ~CopyDataServer() override;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // False (with errorString()) when the folder is not private, or another
    // program already receives under that title.
    bool listen(const QString &windowTitle);
    void close();
    bool isListening() const;
    QString errorString() const { return m_error; }

private:
    void readFrom(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    Handler m_handler;
    QString m_error;
    QHash<QLocalSocket *, QByteArray> m_buffers;
};

} // namespace platform
