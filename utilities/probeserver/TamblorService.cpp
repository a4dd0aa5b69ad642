#include "utilities/probeserver/TamblorService.h"

#include "utilities/probeserver/tzbForm.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusServiceWatcher>

namespace {

const QString ErrorName = QStringLiteral("org.sorvanta.Tamblor.Error");
constexpr int IdleExitMs = 60000;

} // namespace

Tamblor::Tamblor(const QString &owner, QObject *parent) : QObject(parent), m_owner(owner) {}

Tamblor::~Tamblor() = default;

tzbForm &Tamblor::engine()
{
    if (!m_engine) {
        m_engine = std::make_unique<tzbForm>();
        connect(m_engine.get(), &tzbForm::message, this, &Tamblor::Message);
    }
    return *m_engine;
}

void Tamblor::fail(const QString &error)
{
    if (!error.isEmpty() && calledFromDBus())
        sendErrorReply(ErrorName, error);
}

void Tamblor::Init(const QString &fileName, const QString &Subject)
{
    fail(engine().Init(fileName, Subject));
}

void Tamblor::StartProbe(short probeSet)
{
    fail(engine().StartProbe(probeSet));
}

void Tamblor::ShutDown()
{
    if (m_engine)
        m_engine->ShutDown();
}

void Tamblor::WriteData()
{
    fail(engine().WriteData());
}

void Tamblor::Release()
{
    deleteLater();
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
    auto *object = new Tamblor(owner, this);
    QDBusConnection bus = connection();
    if (!bus.registerObject(path, object, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        delete object;
        sendErrorReply(QDBusError::Failed, QStringLiteral("The object %1 could not be made.").arg(path));
        return {};
    }
    m_objects.insert(object);
    if (!owner.isEmpty())
        m_watcher->addWatchedService(owner);
    connect(object, &QObject::destroyed, this, [this, object, bus, path] {
        QDBusConnection(bus).unregisterObject(path);
        objectGone(object);
    });
    m_idle.stop();
    return QDBusObjectPath(path);
}

void TamblorFactory::objectGone(QObject *object)
{
    m_objects.remove(static_cast<Tamblor *>(object));
    if (m_objects.isEmpty())
        QCoreApplication::quit();
}

void TamblorFactory::clientLeft(const QString &service)
{
    m_watcher->removeWatchedService(service);
    const QSet<Tamblor *> objects = m_objects;
    for (Tamblor *object : objects) {
        if (object->owner() == service)
            object->deleteLater();
    }
}
