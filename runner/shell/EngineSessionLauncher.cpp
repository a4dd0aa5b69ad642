#include "runner/shell/EngineSessionLauncher.h"

#include "runner/engine/ExperimentReader.h"
#include "runner/items/framework/fMain.h"

void EngineSessionLauncher::LoadSessionWindow()
{
    fMain::LoadSessionWindow(m_factory);
}

void EngineSessionLauncher::ReadExperimentInfo(const QString &condition)
{
    ::ReadExperimentInfo(condition);
}
