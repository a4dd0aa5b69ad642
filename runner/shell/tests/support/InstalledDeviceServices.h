#pragma once

#include "runner/shell/RunnerServices.h"

using namespace runner::engine;
using namespace runner::items;
using namespace runner::shell;

// The device windows and the runner's services over them, installed for the
// life of the object: what tests and benchmarks of whole sessions need.
class InstalledDeviceServices
{
public:
    explicit InstalledDeviceServices(platform::ParallelPorts &ports) : m_devices(ports)
    {
        FrameworkServices::setInstance(&m_framework);
        DeviceServices::setInstance(&m_device);
    }
    ~InstalledDeviceServices()
    {
        DeviceServices::setInstance(nullptr);
        FrameworkServices::setInstance(nullptr);
    }
    InstalledDeviceServices(const InstalledDeviceServices &) = delete;
    InstalledDeviceServices &operator=(const InstalledDeviceServices &) = delete;

    DeviceWindows &devices() { return m_devices; }

private:
    DeviceWindows m_devices;
    RunnerFrameworkServices m_framework{m_devices};
    RunnerDeviceServices m_device{m_devices};
};
