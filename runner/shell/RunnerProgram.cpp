#include "runner/shell/RunnerProgram.h"

#include "runner/items/choice/ChoiceWindows.h"
#include "runner/items/media/MediaWindows.h"

RunnerProgram::RunnerProgram()
{
    // The item windows this build has; the sequencers report any other kind.
    ChoiceWindows::Register();
    MediaWindows::Register();
    SessionShell::setInstance(&m_shell);
    SessionLauncher::setInstance(&m_launcher);
}

RunnerProgram::~RunnerProgram()
{
    SessionLauncher::setInstance(nullptr);
    SessionShell::setInstance(nullptr);
}
