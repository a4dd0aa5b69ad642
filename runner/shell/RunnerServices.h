#pragma once

#include "runner/engine/DeviceServices.h"
#include "runner/items/framework/FrameworkServices.h"
#include "runner/items/measure/DeviceWindows.h"

namespace runner::shell {

// The framework's calls into the libraries built on it, as this build has them.
class RunnerFrameworkServices final : public items::FrameworkServices
{
public:
    explicit RunnerFrameworkServices(items::DeviceWindows &devices) : m_devices(devices) {}

    void StartProbe(qint16 probeSet) override;
    void SendTTL(qint16 port, qint16 value, double durationMs) override;
    void MSC_Send(QString &text) override;

private:
    items::DeviceWindows &m_devices;
};

// The session engine's calls into the device windows.
class RunnerDeviceServices final : public engine::DeviceServices
{
public:
    explicit RunnerDeviceServices(items::DeviceWindows &devices) : m_devices(devices) {}

    void InitialiseVoiceKey() override;
    void LoadPortWindow() override;
    void LoadProbeWindow() override;
    void LoadComPortWindow() override;
    void WriteProbeData() override;
    void UnloadProbeWindow() override;
    void SaveComDump() override;
    void InstallCopyDataHook() override;
    void RemoveCopyDataHook() override;

    // The receiver of the custom items' answers.
    void setCopyDataHook(engine::DeviceServices *receiver) { m_copyDataHook = receiver; }

private:
    items::DeviceWindows &m_devices;
    DeviceServices *m_copyDataHook = nullptr;
};

// The device windows and the runner's services over them, installed for the
// life of the object: what tests and benchmarks of whole sessions need.
class InstalledDeviceServices
{
public:
    explicit InstalledDeviceServices(platform::ParallelPorts &ports) : m_devices(ports)
    {
        items::FrameworkServices::setInstance(&m_framework);
        engine::DeviceServices::setInstance(&m_device);
    }
    ~InstalledDeviceServices()
    {
        engine::DeviceServices::setInstance(nullptr);
        items::FrameworkServices::setInstance(nullptr);
    }
    InstalledDeviceServices(const InstalledDeviceServices &) = delete;
    InstalledDeviceServices &operator=(const InstalledDeviceServices &) = delete;

    items::DeviceWindows &devices() { return m_devices; }

private:
    items::DeviceWindows m_devices;
    RunnerFrameworkServices m_framework{m_devices};
    RunnerDeviceServices m_device{m_devices};
};

} // namespace runner::shell
