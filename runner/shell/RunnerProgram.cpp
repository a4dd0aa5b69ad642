#include "runner/shell/RunnerProgram.h"

#include "runner/items/choice/ChoiceWindows.h"
#include "platform/ParallelPorts.h"

RunnerProgram::RunnerProgram() : m_devices(platform::ParallelPorts::instance())
{
    FrameworkServices::setInstance(&m_frameworkServices);
    DeviceServices::setInstance(&m_deviceServices);
    // The item windows this build has; the sequencers report any other kind.
    ChoiceWindows::Register();
    SessionShell::setInstance(&m_shell);
    SessionLauncher::setInstance(&m_launcher);
}

RunnerProgram::~RunnerProgram()
{
    SessionLauncher::setInstance(nullptr);
    SessionShell::setInstance(nullptr);
    DeviceServices::setInstance(nullptr);
    FrameworkServices::setInstance(nullptr);
}
