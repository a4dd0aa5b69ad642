#pragma once

#include "runner/shell/SessionLauncher.h"

#include <QStringList>

using namespace runner::shell;

// Records the calls (the shell's tests).
class RecordingSessionLauncher final : public SessionLauncher
{
public:
    void LoadSessionWindow() override { ++sessionWindowLoads; }
    void ReadExperimentInfo(const QString &condition) override { conditions.append(condition); }

    int sessionWindowLoads = 0;
    QStringList conditions;
};
