#include "runner/items/measure/DeviceWindows.h"

#include "runner/engine/SessionState.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/measure/fComPort.h"
#include "runner/items/measure/fProbe.h"
#include "runner/items/measure/fTTL.h"

namespace runner::items {

DeviceWindows::DeviceWindows(platform::ParallelPorts &ports) : m_ports(ports) {}

DeviceWindows::~DeviceWindows() = default;

void DeviceWindows::LoadPortWindow()
{
    if (!m_ttl)
        m_ttl = std::make_unique<fTTL>(m_ports);
}

void DeviceWindows::SendTTL(std::int16_t port, std::int16_t value, double durationMs)
{
    LoadPortWindow();
    m_ttl->SendTTL(port, value, durationMs);
}

void DeviceWindows::LoadComPortWindow()
{
    if (!m_comPort)
        m_comPort = std::make_unique<fComPort>();
    m_comPort->Load(Session().Identity.ExperimentFolder);
}

void DeviceWindows::MSC_Send(const QString &text)
{
    if (m_comPort)
        m_comPort->MSC_Send(text);
}

void DeviceWindows::SaveComDump()
{
    if (m_comPort)
        m_comPort->MSC_SaveComDump();
}

void DeviceWindows::LoadProbeWindow()
{
    m_probe = std::make_unique<fProbe>(
        [this](std::int16_t port, std::int16_t value, double duration) { SendTTL(port, value, duration); });
    bool needsPorts = false;
    m_probe->Load(&needsPorts);
    SessionState &s = Session();
    if (needsPorts && s.TTLFormLoaded == 0) {
        LoadPortWindow();
        s.TTLFormLoaded = -1;
    }
}

void DeviceWindows::StartProbe(std::int16_t set)
{
    if (m_probe)
        m_probe->StartProbe(set);
}

void DeviceWindows::WriteProbeData()
{
    if (m_probe)
        m_probe->WriteProbeData();
}

void DeviceWindows::UnloadProbeWindow()
{
    if (m_probe)
        m_probe->Unload();
    m_probe.reset();
}

} // namespace runner::items
