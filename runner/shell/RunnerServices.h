#pragma once

#include "runner/engine/DeviceServices.h"
#include "runner/items/framework/FrameworkServices.h"
#include "runner/items/measure/DeviceWindows.h"

// The framework's calls into the libraries built on it, as this build has them.
class RunnerFrameworkServices final : public FrameworkServices
{
public:
    explicit RunnerFrameworkServices(DeviceWindows &devices) : m_devices(devices) {}

    void StartProbe(qint16 probeSet) override;
    void SendTTL(qint16 port, qint16 value, double durationMs) override;
    void MSC_Send(QString &text) override;

private:
    DeviceWindows &m_devices;
};

// The session engine's calls into the device windows.
class RunnerDeviceServices final : public DeviceServices
{
public:
    explicit RunnerDeviceServices(DeviceWindows &devices) : m_devices(devices) {}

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
    void setCopyDataHook(DeviceServices *receiver) { m_copyDataHook = receiver; }

private:
    DeviceWindows &m_devices;
    DeviceServices *m_copyDataHook = nullptr;
};
