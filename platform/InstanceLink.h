#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace platform {

// The single-instance link between editors: the first instance serves the
// topic "Sorvanta Experiment Editor|First Server" on a local socket in the
// user's private runtime folder; a second instance pokes its command line
// into the item "txtclient" and reads back the answer "OK".
class InstanceLink : public QObject
{
    Q_OBJECT
public:
    static const QString Topic;  // "Sorvanta Experiment Editor|First Server"
    static const QString Item;   // "txtclient"
    static const QString Answer; // "OK"
    static constexpr int MaximumText = 4096;

    // The socket of the current user's session.
    static QString defaultServerName();

    // How long a client waits for the answer, and a server for a client's
    // text (5 s); 0 restores it (tests).
    static void setAnswerTimeoutMs(int ms);

    explicit InstanceLink(const QString &serverName = defaultServerName(), QObject *parent = nullptr);
    ~InstanceLink() override;

    // True when another instance answers on the socket.
    bool otherInstanceRunning();

    enum class SendResult { Answered, NotAnswered, LinkFailed };
    // Client side (SendCommand): pokes the text and waits for the answer.
    // LinkFailed fills errorNumber and errorText.
    SendResult SendCommand(const QString &text, int *errorNumber = nullptr, QString *errorText = nullptr,
                           QString *answer = nullptr);

    // Server side: starts serving; false when the socket cannot be made or
    // another instance took it first.
    bool listen();
    bool isListening() const;

    // A received text that passed the checks: an absolute path without
    // control characters, at most MaximumText characters.
    static bool acceptable(const QString &text);

signals:
    // Emitted after the answer has been written, for a text that is neither
    // empty nor "OK".
    void pathReceived(const QString &path);
    // Emitted after the answer has been written, for an empty text: the
    // runner asks the editor to show itself.
    void showRequested();

private:
    void serveConnection(QLocalSocket *socket);

    QString m_serverName;
    QLocalServer *m_server = nullptr;
};

} // namespace platform
