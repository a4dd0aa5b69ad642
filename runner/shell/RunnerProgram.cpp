#include "runner/shell/RunnerProgram.h"

#include "platform/ParallelPorts.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/items/choice/ChoiceWindows.h"
#include "runner/items/framework/fMain.h"
#include "runner/items/framework/fSplash.h"
#include "runner/items/measure/MeasureWindows.h"
#include "runner/items/media/MediaWindows.h"
#include "runner/items/program/CustomAnswerReceiver.h"
#include "runner/items/program/ProgramWindows.h"
#include "runner/items/text/TextWindows.h"
#include "runner/items/web/WebWindows.h"

namespace runner::shell {

RunnerProgram::RunnerProgram() : m_devices(platform::ParallelPorts::instance())
{
    // The boxes first: anything below may have to tell the experimenter.
    platform::DialogService::setInstance(&m_dialogs);
    // The item windows this build has; the sequencers report any other kind.
    items::ChoiceWindows::Register();
    items::MeasureWindows::Register();
    items::ProgramWindows::Register();
    items::TextWindows::Register();
    items::WebWindows::Register();
    items::MediaWindows::Register();
    // The runner's device services pass the copy-data hook calls on to the
    // custom items' answer receiver. The receiver lives as long as the
    // process: the session window may stop it at exit.
    m_deviceServices.setCopyDataHook(new items::CustomAnswerReceiver);
    // Every service the engine and the item windows reach, in one place.
    engine::DataOutputServices::setInstance(&m_dataOutput);
    items::FrameworkServices::setInstance(&m_frameworkServices);
    engine::DeviceServices::setInstance(&m_deviceServices);
    engine::SessionShell::setInstance(&m_shell);
    SessionLauncher::setInstance(&m_launcher);
    engine::RunnerStartup::SetSplash(&items::fSplash::Start);
    engine::SessionWindow::setLoader([] { return items::fMain::LoadSessionWindow(); });
}

RunnerProgram::~RunnerProgram()
{
    engine::SessionWindow::setLoader(nullptr);
    engine::RunnerStartup::SetSplash(nullptr);
    SessionLauncher::setInstance(nullptr);
    engine::SessionShell::setInstance(nullptr);
    engine::DeviceServices::setInstance(nullptr);
    items::FrameworkServices::setInstance(nullptr);
    engine::DataOutputServices::setInstance(nullptr);
    items::MeasureWindows::ReleaseVoiceKey();
    platform::DialogService::setInstance(nullptr);
}

} // namespace runner::shell
