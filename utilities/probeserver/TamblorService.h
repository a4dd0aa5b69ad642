#pragma once

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>

class QDBusServiceWatcher;
class tzbForm;

// One client's probe task on the session bus: the methods and the status
// signal of a Tamblor object, each object with an engine of its own. Errors
// of the engine reach the caller as D-Bus errors.
class Tamblor : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.sorvanta.Tamblor")
public:
    explicit Tamblor(const QString &owner, QObject *parent = nullptr);
    ~Tamblor() override;
    QString owner() const { return m_owner; }

public slots:
    void Init(const QString &fileName, const QString &Subject);
    void StartProbe(short probeSet);
    void ShutDown();
    void WriteData();
    // Ends the object (and its engine) at once.
    void Release();

signals:
    void Message(const QString &MSG);

private:
    tzbForm &engine();
    void fail(const QString &error);
    QString m_owner;
    std::unique_ptr<tzbForm> m_engine;
};

// The creatable class: Create makes an object for the caller and returns its
// path. Objects end with Release or when their client leaves the bus; the
// server ends when it holds none.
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

public slots:
    QDBusObjectPath Create();

private:
    void objectGone(QObject *object);
    void clientLeft(const QString &service);
    QDBusServiceWatcher *m_watcher = nullptr;
    QSet<Tamblor *> m_objects;
    int m_next = 0;
    QTimer m_idle; // ends a server that nobody uses
};
