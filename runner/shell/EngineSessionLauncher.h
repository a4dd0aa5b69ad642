#pragma once

#include "runner/shell/SessionLauncher.h"

// Hands the codes dialog's run to the session engine: the session window
// fMain and the experiment reader.
class EngineSessionLauncher final : public SessionLauncher
{
public:
    void LoadSessionWindow() override;
    void ReadExperimentInfo(const QString &condition) override;
};
