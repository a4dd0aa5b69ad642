#include "runner/engine/SessionHooks.h"

#include "runner/engine/DataOutputServices.h"
#include "runner/engine/DeviceServices.h"
#include "runner/engine/SessionShell.h"
#include "runner/engine/SessionWindow.h"

namespace runner::engine {

void SessionHooks::BuildDataLayout()
{
    DataOutputServices::instance().BuildDataLayout();
}

void SessionHooks::PrepareDataFiles()
{
    DataOutputServices::instance().PrepareDataFiles();
}

void SessionHooks::ClearDataOutputTables()
{
    DataOutputServices::instance().ClearDataOutputTables();
}

void SessionHooks::InitialiseVoiceKey()
{
    DeviceServices::instance().InitialiseVoiceKey();
}

void SessionHooks::LoadPortWindow()
{
    DeviceServices::instance().LoadPortWindow();
}

void SessionHooks::LoadProbeWindow()
{
    DeviceServices::instance().LoadProbeWindow();
}

void SessionHooks::LaunchDocumentProgram(const QString &mode, const QString &extension)
{
    SessionShell::instance().LaunchDocumentProgram(mode, extension);
}

void SessionHooks::CloseCodesDialog()
{
    SessionShell::instance().UnloadCodesDialog();
}

// The codes dialog loads the session window before the experiment is read;
// a reader that runs without one (a test, a shell that skipped it) gets one.
static SessionWindow &sessionWindow()
{
    return SessionWindow::currentOrLoad();
}

void SessionHooks::StartExperiment()
{
    sessionWindow().StartExperiment();
}

void SessionHooks::NextQuestion()
{
    sessionWindow().NextQuestion();
}

void SessionHooks::EndSession()
{
    sessionWindow().EndSession();
}

SessionHooks &SessionHooks::fallback()
{
    static SessionHooks hooks;
    return hooks;
}

} // namespace runner::engine
