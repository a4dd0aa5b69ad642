#include "runner/shell/EngineSessionLauncher.h"

#include "runner/engine/ExperimentReader.h"
#include "runner/items/framework/fMain.h"

namespace runner::shell {

void EngineSessionLauncher::LoadSessionWindow()
{
    items::fMain::LoadSessionWindow(m_factory);
}

void EngineSessionLauncher::ReadExperimentInfo(const QString &condition)
{
    engine::ReadExperimentInfo(condition);
}

} // namespace runner::shell
