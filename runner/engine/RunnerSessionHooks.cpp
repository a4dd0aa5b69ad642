#include "runner/engine/RunnerSessionHooks.h"

#include "runner/engine/DataOutputServices.h"
#include "runner/engine/DeviceServices.h"
#include "runner/engine/SessionShell.h"
#include "runner/engine/SessionWindow.h"

void RunnerSessionHooks::BuildDataLayout()
{
    DataOutputServices::instance().BuildDataLayout();
}

void RunnerSessionHooks::PrepareDataFiles()
{
    DataOutputServices::instance().PrepareDataFiles();
}

void RunnerSessionHooks::ClearDataOutputTables()
{
    DataOutputServices::instance().ClearDataOutputTables();
}

void RunnerSessionHooks::InitialiseVoiceKey()
{
    DeviceServices::instance().InitialiseVoiceKey();
}

void RunnerSessionHooks::LoadPortWindow()
{
    DeviceServices::instance().LoadPortWindow();
}

void RunnerSessionHooks::LoadProbeWindow()
{
    DeviceServices::instance().LoadProbeWindow();
}

void RunnerSessionHooks::LaunchDocumentProgram(const QString &mode, const QString &extension)
{
    SessionShell::instance().LaunchDocumentProgram(mode, extension);
}

void RunnerSessionHooks::CloseCodesDialog()
{
    SessionShell::instance().UnloadCodesDialog();
}

// The codes dialog loads the session window before the experiment is read;
// a reader that runs without one (a test, a shell that skipped it) gets one.
static SessionWindow &sessionWindow()
{
    return SessionWindow::currentOrLoad();
}

void RunnerSessionHooks::StartExperiment()
{
    sessionWindow().StartExperiment();
}

void RunnerSessionHooks::NextQuestion()
{
    sessionWindow().NextQuestion();
}

void RunnerSessionHooks::EndSession()
{
    sessionWindow().EndSession();
}
