#pragma once

#include "runner/engine/SessionHooks.h"

namespace runner::engine {

// The runner's SessionHooks: the calls of the readers go to the services
// of the neighbouring subsystems (DataOutputServices, DeviceServices,
// SessionShell) and to the loaded session window fMain.
class RunnerSessionHooks final : public SessionHooks
{
public:
    void BuildDataLayout() override;
    void PrepareDataFiles() override;
    void ClearDataOutputTables() override;
    void InitialiseVoiceKey() override;
    void LoadPortWindow() override;
    void LoadProbeWindow() override;
    void LaunchDocumentProgram(const QString &mode, const QString &extension) override;
    void CloseCodesDialog() override;
    void StartExperiment() override;
    void NextQuestion() override;
    void EndSession() override;
};

} // namespace runner::engine
