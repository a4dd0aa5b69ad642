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
    engine::DeviceServices *m_copyDataHook = nullptr;
};

} // namespace runner::shell
