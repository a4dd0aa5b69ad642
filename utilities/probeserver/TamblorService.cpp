#include "utilities/probeserver/TamblorService.h"

#include "utilities/probeserver/tzbForm.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>

namespace tamblor {

namespace {

const QString Interface = QStringLiteral("org.sorvanta.Tamblor");
const QString ErrorName = QStringLiteral("org.sorvanta.Tamblor.Error");
constexpr int IdleExitMs = 60000;

} // namespace

// Counts one call on an object for as long as it runs.
class Tamblor::Call
{
public:
    explicit Call(TamblorFactory *factory) : m_factory(factory) { m_factory->beginCall(); }
    ~Call() { m_factory->endCall(); }
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;

private:
    TamblorFactory *m_factory;
};

Tamblor::Tamblor(const QString &owner, const QString &path, TamblorFactory *factory)
    : QObject(factory), m_owner(owner), m_path(path), m_factory(factory)
{
}

Tamblor::~Tamblor() = default;

bool Tamblor::admit()
{
    if (!calledFromDBus())
        return true;
    if (message().service() != m_owner) {
        sendErrorReply(QDBusError::AccessDenied,
                       QStringLiteral("The object %1 belongs to another client.").arg(m_path));
        return false;
    }
    if (m_released) {
        sendErrorReply(ErrorName, QStringLiteral("The object %1 has been released.").arg(m_path));
        return false;
    }
    return true;
}

tzbForm &Tamblor::engine()
{
    if (!m_engine) {
        m_engine = std::make_unique<tzbForm>();
        connect(m_engine.get(), &tzbForm::message, this, &Tamblor::deliver);
    }
    return *m_engine;
}

void Tamblor::deliver(const QString &text)
{
    if (m_owner.isEmpty()) {
        emit Message(text);
        return;
    }
    QDBusMessage out = QDBusMessage::createTargetedSignal(m_owner, m_path, Interface, QStringLiteral("Message"));
    out << text;
    m_factory->bus().send(out);
}

void Tamblor::fail(const QString &error)
{
    if (!error.isEmpty() && calledFromDBus())
        sendErrorReply(ErrorName, error);
}

void Tamblor::Init(const QString &fileName, const QString &Subject)
{
    const Call call(m_factory);
    if (admit())
        fail(engine().Init(fileName, Subject));
}

void Tamblor::StartProbe(short probeSet)
{
    const Call call(m_factory);
    if (admit())
        fail(engine().StartProbe(probeSet));
}

void Tamblor::ShutDown()
{
    const Call call(m_factory);
    if (admit() && m_engine)
        m_engine->ShutDown();
}

void Tamblor::WriteData()
{
    const Call call(m_factory);
    if (admit())
        fail(engine().WriteData());
}

void Tamblor::Release()
{
    const Call call(m_factory);
    if (admit())
        m_factory->release(this);
}

TamblorFactory::TamblorFactory(QObject *parent) : QObject(parent)
{
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, qApp, &QCoreApplication::quit);
    m_idle.start(IdleExitMs);
}

bool TamblorFactory::registerOn(const QDBusConnection &bus, QString *error)
{
    QDBusConnection connection = bus;
    if (!connection.isConnected()) {
        *error = QStringLiteral("No session bus: %1").arg(connection.lastError().message());
        return false;
    }
    if (!connection.registerObject(QString::fromLatin1(FactoryPath), this, QDBusConnection::ExportAllSlots)) {
        *error = QStringLiteral("The path %1 is taken").arg(QString::fromLatin1(FactoryPath));
        return false;
    }
    if (!connection.registerService(QString::fromLatin1(ServiceName))) {
        *error = QStringLiteral("The name %1 is taken: %2")
                     .arg(QString::fromLatin1(ServiceName), connection.lastError().message());
        return false;
    }
    m_bus = connection;
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(connection);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &TamblorFactory::clientLeft);
    return true;
}

QDBusObjectPath TamblorFactory::Create()
{
    const QString owner = calledFromDBus() ? message().service() : QString();
    const QString path = QStringLiteral("%1/%2").arg(QString::fromLatin1(FactoryPath)).arg(++m_next);
    auto *object = new Tamblor(owner, path, this);
    // The signal is exported for introspection only: Tamblor sends its texts
    // to the owner itself.
    if (!m_bus.registerObject(path, object, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        delete object;
        sendErrorReply(QDBusError::Failed, QStringLiteral("The object %1 could not be made.").arg(path));
        return {};
    }
    m_objects.insert(path, object);
    if (!owner.isEmpty())
        m_watcher->addWatchedService(owner);
    m_idle.stop();
    return QDBusObjectPath(path);
}

void TamblorFactory::endCall()
{
    if (--m_calls == 0)
        endReleased();
}

void TamblorFactory::release(Tamblor *object)
{
    object->markReleased();
    if (m_calls == 0)
        endReleased();
}

void TamblorFactory::endReleased()
{
    bool ended = false;
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        Tamblor *object = it.value();
        if (!object->released()) {
            ++it;
            continue;
        }
        m_bus.unregisterObject(it.key());
        it = m_objects.erase(it);
        // The call that released it may still be returning.
        object->deleteLater();
        ended = true;
    }
    if (ended && m_objects.isEmpty())
        QCoreApplication::quit();
}

void TamblorFactory::clientLeft(const QString &service)
{
    m_watcher->removeWatchedService(service);
    for (Tamblor *object : std::as_const(m_objects)) {
        if (object->owner() == service)
            object->markReleased();
    }
    if (m_calls == 0)
        endReleased();
}

} // namespace tamblor
