#include "platform/ParallelPorts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

bool ParallelPorts::isPort(std::uint16_t address)
{
    if (address == 0)
        return false;
    for (int n = 1; n <= 3; ++n) {
        if (GetLPTPortAddress(n) == address)
            return true;
    }
    return false;
}

ParallelPorts &ParallelPorts::fallback()
{
    static PpdevPorts machine;
    return machine;
}

PpdevPorts::PpdevPorts(QString procRoot, QString devRoot)
    : m_procRoot(std::move(procRoot)), m_devRoot(std::move(devRoot))
{
}

PpdevPorts::~PpdevPorts()
{
    for (int fd : std::as_const(m_open)) {
        ioctl(fd, PPRELEASE);
        ::close(fd);
    }
}

std::uint16_t PpdevPorts::GetLPTPortAddress(int n)
{
    m_state = 0;
    if (n < 1 || n > 3)
        return 0;
    // The kernel numbers the ports from 0 in the order it found them, as
    // LPT1 to LPT3 are numbered.
    const int number = n - 1;
    QFile base(QStringLiteral("%1/parport%2/base-addr").arg(m_procRoot).arg(number));
    if (!base.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const uint address = QString::fromLatin1(base.readAll())
                             .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                             .value(0)
                             .toUInt(&ok);
    if (!ok || address == 0 || address > 0xffff) {
        m_state = 1;
        return 0;
    }
    if (!QFile::exists(QStringLiteral("%1/parport%2").arg(m_devRoot).arg(number))) {
        m_state = 2; // the port exists but ppdev does not offer it
        return 0;
    }
    m_devices[std::uint16_t(address)] = number;
    return std::uint16_t(address);
}

int PpdevPorts::deviceFor(std::uint16_t address)
{
    if (!m_devices.contains(address) && !isPort(address))
        return -1;
    const int number = m_devices.value(address, -1);
    if (number < 0)
        return -1;
    if (const auto it = m_open.constFind(number); it != m_open.constEnd())
        return *it;
    const QByteArray path = QStringLiteral("%1/parport%2").arg(m_devRoot).arg(number).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Claimed once and kept, so that a marker costs one system call.
    if (ioctl(fd, PPCLAIM) != 0) {
        ::close(fd);
        return -1;
    }
    m_open[number] = fd;
    return fd;
}

std::optional<std::uint8_t> PpdevPorts::Inp(std::uint16_t address)
{
    const int fd = deviceFor(address);
    unsigned char value = 0;
    if (fd < 0 || ioctl(fd, PPRDATA, &value) != 0)
        return std::nullopt;
    return value;
}

bool PpdevPorts::Outp(std::uint16_t address, std::uint8_t value)
{
    const int fd = deviceFor(address);
    unsigned char data = value;
    return fd >= 0 && ioctl(fd, PPWDATA, &data) == 0;
}

} // namespace platform
