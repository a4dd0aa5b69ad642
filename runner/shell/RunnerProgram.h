#pragma once

#include "platform/ui/QtDialogService.h"
#include "runner/items/measure/DeviceWindows.h"
#include "runner/output/SessionDataOutput.h"
#include "runner/shell/EngineSessionLauncher.h"
#include "runner/shell/RunnerServices.h"
#include "runner/shell/RunnerShell.h"

namespace runner::shell {

// The runner's process-wide wiring, for the life of this object: the item
// windows this build has, the data output, the shell windows and the launcher
// the engine reaches through their accessors.
class RunnerProgram
{
public:
    RunnerProgram();
    ~RunnerProgram();
    RunnerProgram(const RunnerProgram &) = delete;
    RunnerProgram &operator=(const RunnerProgram &) = delete;

    RunnerShell &shell() { return m_shell; }

private:
    platform::QtDialogService m_dialogs;
    output::SessionDataOutput m_dataOutput;
    RunnerShell m_shell;
    EngineSessionLauncher m_launcher;
    items::DeviceWindows m_devices;
    RunnerFrameworkServices m_frameworkServices{m_devices};
    RunnerDeviceServices m_deviceServices{m_devices};
};

} // namespace runner::shell
