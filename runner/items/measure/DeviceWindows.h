#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace platform {
class ParallelPorts;
}

namespace runner::items {

class fComPort;
class fProbe;
class fTTL;

// The runner's hidden device windows (the port markers, the serial port and
// the probe task) for the life of the program, and the calls the session
// engine and the item windows make on them.
class DeviceWindows
{
public:
    explicit DeviceWindows(platform::ParallelPorts &ports);
    ~DeviceWindows();
    DeviceWindows(const DeviceWindows &) = delete;
    DeviceWindows &operator=(const DeviceWindows &) = delete;

    void LoadPortWindow();
    void SendTTL(std::int16_t port, std::int16_t value, double durationMs);

    void LoadComPortWindow();
    void MSC_Send(const QString &text);
    void SaveComDump();

    void LoadProbeWindow();
    void StartProbe(std::int16_t set);
    void WriteProbeData();
    void UnloadProbeWindow();

    fTTL *ttl() const { return m_ttl.get(); }
    fComPort *comPort() const { return m_comPort.get(); }
    fProbe *probe() const { return m_probe.get(); }

private:
    platform::ParallelPorts &m_ports;
    std::unique_ptr<fTTL> m_ttl;
    std::unique_ptr<fComPort> m_comPort;
    std::unique_ptr<fProbe> m_probe;
};

} // namespace runner::items
