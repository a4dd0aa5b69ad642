#include "platform/testing/FakeParallelPorts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

std::optional<std::uint8_t> FakeParallelPorts::Inp(std::uint16_t address)
{
    if (!isPort(address))
        return std::nullopt;
    QMutexLocker lock(&m_mutex);
    return m_values.value(address, 0);
}

bool FakeParallelPorts::Outp(std::uint16_t address, std::uint8_t value)
{
    if (!isPort(address))
        return false;
    QMutexLocker lock(&m_mutex);
    m_values[address] = value;
    m_writes.append({address, value, std::chrono::steady_clock::now()});
    return true;
}

} // namespace platform
