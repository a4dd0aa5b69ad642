#pragma once

#include "platform/ServiceSlot.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {

// The parallel ports of the machine, by the I/O base addresses that
// researchers know them by (888 for LPT1 at 378H): LPT1 to LPT3, and the
// data byte of a port read and written. Only the bases of ports that exist
// can be read or written; any other address is refused.
class ParallelPorts : public platform::ServiceSlot<ParallelPorts>
{
public:
    virtual ~ParallelPorts() = default;

    // The base address of LPT`n` (1 to 3), 0 when there is no such port;
    // GetLastState() is then non-zero when the port exists but cannot be used.
    virtual std::uint16_t GetLPTPortAddress(int n) = 0;
    virtual int GetLastState() const = 0;
    // The data byte of the port at `address`; nothing when it is not a port
    // of this machine or cannot be read.
    virtual std::optional<std::uint8_t> Inp(std::uint16_t address) = 0;
    // False when `address` is not a port of this machine or the write failed.
    virtual bool Outp(std::uint16_t address, std::uint8_t value) = 0;

    // Whether `address` is the base of one of LPT1 to LPT3.
    bool isPort(std::uint16_t address);

    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): the machine's ports.
    static ParallelPorts &fallback();
};

// The machine's ports through the kernel's ppdev driver: bases from
// /proc/sys/dev/parport/parportN/base-addr, data through /dev/parportN.
class PpdevPorts final : public ParallelPorts
{
public:
    // `procRoot` and `devRoot` can point elsewhere for tests.
    explicit PpdevPorts(QString procRoot = QStringLiteral("/proc/sys/dev/parport"),
                        QString devRoot = QStringLiteral("/dev"));
    ~PpdevPorts() override;

    std::uint16_t GetLPTPortAddress(int n) override;
    int GetLastState() const override { return m_state; }
    std::optional<std::uint8_t> Inp(std::uint16_t address) override;
    bool Outp(std::uint16_t address, std::uint8_t value) override;

private:
    int deviceFor(std::uint16_t address);

    QString m_procRoot;
    QString m_devRoot;
    int m_state = 0;
    QMap<std::uint16_t, int> m_devices; // base -> parport number
    QMap<int, int> m_open;              // parport number -> claimed descriptor
};

} // namespace platform
