#include "runner/shell/RunnerServices.h"

#include "runner/items/measure/DeviceWindows.h"
#include "runner/items/measure/MeasureWindows.h"

namespace runner::shell {

void RunnerFrameworkServices::StartProbe(qint16 probeSet)
{
    m_devices.StartProbe(probeSet);
}

void RunnerFrameworkServices::SendTTL(qint16 port, qint16 value, double durationMs)
{
    m_devices.SendTTL(port, value, durationMs);
}

void RunnerFrameworkServices::MSC_Send(QString &text)
{
    m_devices.MSC_Send(text);
}

void RunnerDeviceServices::InitialiseVoiceKey()
{
    items::MeasureWindows::InitialiseVoiceKey();
}

void RunnerDeviceServices::LoadPortWindow()
{
    m_devices.LoadPortWindow();
}

void RunnerDeviceServices::LoadProbeWindow()
{
    m_devices.LoadProbeWindow();
}

void RunnerDeviceServices::LoadComPortWindow()
{
    m_devices.LoadComPortWindow();
}

void RunnerDeviceServices::WriteProbeData()
{
    m_devices.WriteProbeData();
}

void RunnerDeviceServices::UnloadProbeWindow()
{
    m_devices.UnloadProbeWindow();
}

void RunnerDeviceServices::SaveComDump()
{
    m_devices.SaveComDump();
}

void RunnerDeviceServices::InstallCopyDataHook()
{
    if (m_copyDataHook && m_copyDataHook != this)
        m_copyDataHook->InstallCopyDataHook();
}

void RunnerDeviceServices::RemoveCopyDataHook()
{
    if (m_copyDataHook && m_copyDataHook != this)
        m_copyDataHook->RemoveCopyDataHook();
}

} // namespace runner::shell
