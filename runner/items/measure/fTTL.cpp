#include "runner/items/measure/fTTL.h"

#include "platform/ParallelPorts.h"
#include "runner/items/framework/ItemStartActions.h"

#include <QLoggingCategory>
#include <QTimer>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcTTL, "sorvanta.markers")

fTTL::fTTL(platform::ParallelPorts &ports, QObject *parent) : QObject(parent), m_ports(ports)
{
    setObjectName(QStringLiteral("fTTL"));
}

fTTL::~fTTL()
{
    EndPulses();
}

bool fTTL::PortAllowed(int port)
{
    return ItemStartActions::allowedMarkerPorts().contains(port);
}

bool fTTL::SendTTL(std::int16_t port, std::int16_t value, double duration)
{
    const std::uint16_t address = std::uint16_t(port);
    if (!PortAllowed(port)) {
        if (!m_refusedReported)
            qCWarning(lcTTL) << "marker to port" << port << "refused: not among the allowed marker ports";
        m_refusedReported = true;
        return false;
    }
    const std::uint8_t byte = std::uint8_t(value);
    // A pulse still pending on this port keeps the value from before it.
    auto it = m_pending.find(address);
    if (it == m_pending.end()) {
        Pending pending;
        pending.restore = m_ports.Inp(address).value_or(0);
        pending.timer = new QTimer(this);
        pending.timer->setSingleShot(true);
        pending.timer->setTimerType(Qt::PreciseTimer);
        connect(pending.timer, &QTimer::timeout, this, [this, address] { PortTimer_Timer(address); });
        it = m_pending.insert(address, pending);
    }
    if (!m_ports.Outp(address, byte))
        qCWarning(lcTTL) << "marker" << value << "could not be written to port" << port;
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

void fTTL::PortTimer_Timer(std::uint16_t port)
{
    const auto it = m_pending.find(port);
    if (it == m_pending.end())
        return;
    m_ports.Outp(port, it->restore);
    it->timer->deleteLater();
    m_pending.erase(it);
}

std::int16_t fTTL::GetTTL(std::int16_t port)
{
    return std::int16_t(m_ports.Inp(std::uint16_t(port)).value_or(0));
}

void fTTL::EndPulses()
{
    const QList<std::uint16_t> ports = m_pending.keys();
    for (std::uint16_t port : ports)
        PortTimer_Timer(port);
}
