#include "runner/items/measure/fTTL.h"

#include "platform/ParallelPorts.h"
#include "runner/items/framework/ItemStartActions.h"

#include <QHash>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <limits>

namespace runner::items {

Q_LOGGING_CATEGORY(lcTTL, "sorvanta.markers")

// Lives on the ports' thread: every write and read of a port, and the
// timers that end the pulses.
class fTTL::PortWriter : public QObject
{
public:
    explicit PortWriter(platform::ParallelPorts &ports) : m_ports(ports) {}

    bool send(std::uint16_t address, std::uint8_t byte, double duration)
    {
        // A pulse still pending on this port keeps the value from before it.
        auto it = m_pending.find(address);
        if (it == m_pending.end()) {
            Pending pending;
            pending.restore = m_ports.Inp(address).value_or(0);
            pending.timer = new QTimer(this);
            pending.timer->setSingleShot(true);
            pending.timer->setTimerType(Qt::PreciseTimer);
            connect(pending.timer, &QTimer::timeout, this, [this, address] { reset(address); });
            it = m_pending.insert(address, pending);
        }
        if (!m_ports.Outp(address, byte))
            qCWarning(lcTTL) << "marker" << byte << "could not be written to port" << address;
        if (duration > 0 && std::isfinite(duration)) {
            const double ms = std::min(std::round(duration), double(std::numeric_limits<int>::max()));
            it->timer->start(int(ms));
        } else {
            it->timer->deleteLater();
            m_pending.erase(it);
        }
        const auto readBack = m_ports.Inp(address);
        return !readBack || *readBack != byte;
    }

    std::int16_t read(std::uint16_t address) { return std::int16_t(m_ports.Inp(address).value_or(0)); }

    void reset(std::uint16_t port)
    {
        const auto it = m_pending.find(port);
        if (it == m_pending.end())
            return;
        m_ports.Outp(port, it->restore);
        it->timer->deleteLater();
        m_pending.erase(it);
    }

    void resetAll()
    {
        const QList<std::uint16_t> ports = m_pending.keys();
        for (std::uint16_t port : ports)
            reset(port);
    }

private:
    struct Pending
    {
        std::uint8_t restore = 0;
        QTimer *timer = nullptr;
    };
    platform::ParallelPorts &m_ports;
    QHash<std::uint16_t, Pending> m_pending;
};

fTTL::fTTL(platform::ParallelPorts &ports, QObject *parent)
    : QObject(parent), m_thread(new QThread(this)), m_writer(new PortWriter(ports))
{
    setObjectName(QStringLiteral("fTTL"));
    m_thread->setObjectName(QStringLiteral("Parallel ports"));
    m_writer->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_writer, &QObject::deleteLater);
    m_thread->start(QThread::TimeCriticalPriority);
}

fTTL::~fTTL()
{
    EndPulses();
    m_thread->quit();
    m_thread->wait();
}

bool fTTL::PortAllowed(int port)
{
    return ItemStartActions::allowedMarkerPorts().contains(port);
}

bool fTTL::SendTTL(std::int16_t port, std::int16_t value, double duration)
{
    if (!PortAllowed(port)) {
        if (!m_refusedReported)
            qCWarning(lcTTL) << "marker to port" << port << "refused: not among the allowed marker ports";
        m_refusedReported = true;
        return false;
    }
    bool differs = false;
    const std::uint16_t address = std::uint16_t(port);
    const std::uint8_t byte = std::uint8_t(value);
    QMetaObject::invokeMethod(
        m_writer, [&] { differs = m_writer->send(address, byte, duration); }, Qt::BlockingQueuedConnection);
    return differs;
}

std::int16_t fTTL::GetTTL(std::int16_t port)
{
    std::int16_t value = 0;
    QMetaObject::invokeMethod(
        m_writer, [&] { value = m_writer->read(std::uint16_t(port)); }, Qt::BlockingQueuedConnection);
    return value;
}

void fTTL::EndPulses()
{
    QMetaObject::invokeMethod(
        m_writer, [this] { m_writer->resetAll(); }, Qt::BlockingQueuedConnection);
}

} // namespace runner::items
