#include "runner/shell/RunnerProgram.h"

#include "runner/items/choice/ChoiceWindows.h"
#include "runner/items/measure/MeasureWindows.h"
#include "platform/ParallelPorts.h"
#include "runner/items/program/ProgramWindows.h"
#include "runner/items/text/TextWindows.h"
#include "runner/items/web/WebWindows.h"
#include "runner/items/media/MediaWindows.h"

RunnerProgram::RunnerProgram() : m_devices(platform::ParallelPorts::instance())
{
    // The item windows this build has; the sequencers report any other kind.
    ChoiceWindows::Register();
    MeasureWindows::Register();
    ProgramWindows::Register();
    TextWindows::Register();
    WebWindows::Register();
    MediaWindows::Register();
    // The custom items' answer receiver installed itself as the device
    // services; the runner's own services pass its hook calls on to it.
    m_deviceServices.setCopyDataHook(&DeviceServices::instance());
    FrameworkServices::setInstance(&m_frameworkServices);
    DeviceServices::setInstance(&m_deviceServices);
    SessionShell::setInstance(&m_shell);
    SessionLauncher::setInstance(&m_launcher);
}

RunnerProgram::~RunnerProgram()
{
    SessionLauncher::setInstance(nullptr);
    SessionShell::setInstance(nullptr);
    DeviceServices::setInstance(nullptr);
    FrameworkServices::setInstance(nullptr);
    MeasureWindows::ReleaseVoiceKey();
}
