#include "runner/shell/RunnerProgram.h"

#include "platform/ParallelPorts.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/items/choice/ChoiceWindows.h"
#include "runner/items/framework/fSplash.h"
#include "runner/items/measure/MeasureWindows.h"
#include "runner/items/media/MediaWindows.h"
#include "runner/items/program/CustomAnswerReceiver.h"
#include "runner/items/program/ProgramWindows.h"
#include "runner/items/text/TextWindows.h"
#include "runner/items/web/WebWindows.h"

RunnerProgram::RunnerProgram() : m_devices(platform::ParallelPorts::instance())
{
    // The boxes first: anything below may have to tell the experimenter.
    platform::DialogService::setInstance(&m_dialogs);
    // The item windows this build has; the sequencers report any other kind.
    ChoiceWindows::Register();
    MeasureWindows::Register();
    ProgramWindows::Register();
    TextWindows::Register();
    WebWindows::Register();
    MediaWindows::Register();
    // The runner's device services pass the copy-data hook calls on to the
    // custom items' answer receiver. The receiver lives as long as the
    // process: the session window may stop it at exit.
    m_deviceServices.setCopyDataHook(new CustomAnswerReceiver);
    // Every service the engine and the item windows reach, in one place.
    DataOutputServices::setInstance(&m_dataOutput);
    FrameworkServices::setInstance(&m_frameworkServices);
    DeviceServices::setInstance(&m_deviceServices);
    SessionShell::setInstance(&m_shell);
    SessionLauncher::setInstance(&m_launcher);
    RunnerStartup::SetSplash(&fSplash::Start);
}

RunnerProgram::~RunnerProgram()
{
    RunnerStartup::SetSplash(nullptr);
    SessionLauncher::setInstance(nullptr);
    SessionShell::setInstance(nullptr);
    DeviceServices::setInstance(nullptr);
    FrameworkServices::setInstance(nullptr);
    DataOutputServices::setInstance(nullptr);
    MeasureWindows::ReleaseVoiceKey();
    platform::DialogService::setInstance(nullptr);
}
