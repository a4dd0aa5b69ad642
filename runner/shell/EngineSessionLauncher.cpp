#include "runner/shell/EngineSessionLauncher.h"

#include "runner/engine/ExperimentReader.h"
#include "runner/engine/fMain.h"

namespace runner::shell {

void EngineSessionLauncher::LoadSessionWindow()
{
    engine::fMain::LoadSessionWindow(m_factory);
}

void EngineSessionLauncher::ReadExperimentInfo(const QString &condition)
{
    engine::ReadExperimentInfo(condition);
}

} // namespace runner::shell
