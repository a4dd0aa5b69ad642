#pragma once

#include "runner/engine/SessionHooks.h"

#include <QStringList>

#include <functional>

namespace runner::engine {

// Test implementation of SessionHooks: records every call in order, by name
// ("LaunchDocumentProgram(,doc)" with its arguments), and runs the action a
// test set for that call, if any (for example a throw from BuildDataLayout,
// or setting DocumentProgramAvailable).
class RecordingSessionHooks final : public SessionHooks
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

    QStringList calls;
    int count(const QString &call) const { return int(calls.count(call)); }

    std::function<void()> onBuildDataLayout;
    std::function<void()> onPrepareDataFiles;
    std::function<void(const QString &mode, const QString &extension)> onLaunchDocumentProgram;
    std::function<void()> onStartExperiment;
    std::function<void()> onNextQuestion;
    std::function<void()> onEndSession;

private:
    static void run(const std::function<void()> &action)
    {
        if (action)
            action();
    }
};

} // namespace runner::engine
