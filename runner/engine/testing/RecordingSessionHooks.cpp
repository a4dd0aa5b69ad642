#include "runner/engine/testing/RecordingSessionHooks.h"

namespace runner::engine {

void RecordingSessionHooks::BuildDataLayout()
{
    calls.append(QStringLiteral("BuildDataLayout"));
    run(onBuildDataLayout);
}

void RecordingSessionHooks::PrepareDataFiles()
{
    calls.append(QStringLiteral("PrepareDataFiles"));
    run(onPrepareDataFiles);
}

void RecordingSessionHooks::ClearDataOutputTables()
{
    calls.append(QStringLiteral("ClearDataOutputTables"));
}

void RecordingSessionHooks::InitialiseVoiceKey()
{
    calls.append(QStringLiteral("InitialiseVoiceKey"));
}

void RecordingSessionHooks::LoadPortWindow()
{
    calls.append(QStringLiteral("LoadPortWindow"));
}

void RecordingSessionHooks::LoadProbeWindow()
{
    calls.append(QStringLiteral("LoadProbeWindow"));
}

void RecordingSessionHooks::LaunchDocumentProgram(const QString &mode, const QString &extension)
{
    calls.append(QStringLiteral("LaunchDocumentProgram(") + mode + u',' + extension + u')');
    if (onLaunchDocumentProgram)
        onLaunchDocumentProgram(mode, extension);
}

void RecordingSessionHooks::CloseCodesDialog()
{
    calls.append(QStringLiteral("CloseCodesDialog"));
}

void RecordingSessionHooks::StartExperiment()
{
    calls.append(QStringLiteral("StartExperiment"));
    run(onStartExperiment);
}

void RecordingSessionHooks::NextQuestion()
{
    calls.append(QStringLiteral("NextQuestion"));
    run(onNextQuestion);
}

void RecordingSessionHooks::EndSession()
{
    calls.append(QStringLiteral("EndSession"));
    run(onEndSession);
}

} // namespace runner::engine
