#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>

class QDBusServiceWatcher;

namespace tamblor {

class TamblorFactory;
class tzbForm;

// One client's probe task on the session bus: the methods and the status
// signal of a Tamblor object, each object with an engine of its own. Errors
// of the engine reach the caller as D-Bus errors.
//
// An object belongs to the bus connection that created it: every call is
// checked against the caller's unique name, and the status texts are sent to
// that connection alone.
class Tamblor : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.sorvanta.Tamblor")
public:
    Tamblor(const QString &owner, const QString &path, TamblorFactory *factory);
    ~Tamblor() override;
    QString owner() const { return m_owner; }
    QString path() const { return m_path; }
    bool released() const { return m_released; }
    // From now on the object answers no call; the factory ends it.
    void markReleased() { m_released = true; }

public slots:
    void Init(const QString &fileName, const QString &Subject);
    void StartProbe(short probeSet);
    void ShutDown();
    void WriteData();
    // Ends the object (and its engine) as soon as no call is in progress.
    void Release();

signals:
    // Listed for the bus's introspection; the texts themselves go out as
    // signals addressed to the owner (see deliver).
    void Message(const QString &MSG);

private:
    class Call;
    bool admit();
    tzbForm &engine();
    void deliver(const QString &text);
    void fail(const QString &error);
    QString m_owner;
    QString m_path;
    TamblorFactory *m_factory;
    bool m_released = false;
    std::unique_ptr<tzbForm> m_engine;
};

// The creatable class: Create makes an object for the caller and returns its
// path. Objects end with Release or when their client leaves the bus; the
// server ends when it holds none.
//
// A call may wait in a message box, whose event loop serves further calls and
// bus notices; an object released meanwhile is ended only once no call is in
// progress, so that no box and no engine call outlives its object (a box takes
// whatever window is active as its parent, which may be another object's).
class TamblorFactory : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.sorvanta.TamblorFactory")
public:
    static constexpr const char *ServiceName = "org.sorvanta.Tamblor";
    static constexpr const char *FactoryPath = "/org/sorvanta/Tamblor";

    explicit TamblorFactory(QObject *parent = nullptr);
    // Claims the service name and the factory's path; false when the bus refuses.
    bool registerOn(const QDBusConnection &bus, QString *error);

    QDBusConnection bus() const { return m_bus; }
    // Calls on objects in progress, nested ones included.
    void beginCall() { ++m_calls; }
    void endCall();
    void release(Tamblor *object);

public slots:
    QDBusObjectPath Create();

private:
    void endReleased();
    void clientLeft(const QString &service);
    QDBusConnection m_bus = QDBusConnection(QString());
    QDBusServiceWatcher *m_watcher = nullptr;
    QHash<QString, Tamblor *> m_objects; // by path
    int m_calls = 0;
    int m_next = 0;
    QTimer m_idle; // ends a server that nobody uses
};

} // namespace tamblor
