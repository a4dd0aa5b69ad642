#include "runner/shell/EngineSessionLauncher.h"

#include "runner/engine/ExperimentReader.h"
#include "runner/engine/fMain.h"

void EngineSessionLauncher::LoadSessionWindow()
{
    fMain::LoadSessionWindow(m_factory);
}

void EngineSessionLauncher::ReadExperimentInfo(const QString &condition)
{
    ::ReadExperimentInfo(condition);
}
