#include "runner/engine/RunnerStartup.h"

#include "platform/DialogService.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/RunnerCommandLine.h"
#include "runner/engine/SessionCodes.h"
#include "runner/engine/SessionShell.h"
#include "runner/engine/SessionState.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace runner::engine {

namespace {
QString processCommandLine;
int exitStatus = 0;

std::function<void(bool shown)> &splashWindow()
{
    static std::function<void(bool shown)> splash;
    return splash;
}

// The experimenter gets the main window to start the run by hand; whatever
// started the program learns that its run did not start: a line on standard
// error now, and status 1 when the program ends.
void runNotStarted(const QString &why)
{
    RunnerStartup::NoteRunFailure();
    std::fprintf(stderr, "Sorvanta: the run named on the command line did not start: %s\n",
                 qUtf8Printable(platform::Msg::readable(why).simplified()));
    std::fflush(stderr);
    SessionShell::instance().ShowMainWindow();
}
} // namespace

QString RunnerStartup::RawCommandLine(const QStringList &arguments)
{
    return arguments.mid(1).join(u' ');
}

QString RunnerStartup::ProcessCommandLine()
{
    return processCommandLine;
}

void RunnerStartup::SetProcessCommandLine(const QString &raw)
{
    processCommandLine = raw;
}

void RunnerStartup::Run(const QStringList &arguments)
{
    Session().CursorState = 1;
    processCommandLine = RawCommandLine(arguments);
    if (!splashWindow()) {
        qWarning("Sorvanta: no splash window is installed; the program cannot start.");
        return;
    }
    splashWindow()(processCommandLine.isEmpty());
}

void RunnerStartup::SetSplash(std::function<void(bool shown)> splash)
{
    splashWindow() = std::move(splash);
}

void RunnerStartup::StartCommandLineRun()
{
    SessionState &s = Session();
    if (s.CommandLine.isEmpty())
        return;
    const RunnerCommandLine parsed = RunnerCommandLine::Parse(s.CommandLine, QDir::currentPath());
    s.CommandLine = parsed.CommandLine;
    if (parsed.AutoContinue)
        s.AutoContinue = -1;
    const QString refusal = SessionCodes::Refusal(parsed.SubjectId, parsed.ConditionCode);
    if (!refusal.isEmpty()) {
        // Nothing of the codes is taken: the experimenter starts the run by hand.
        platform::MsgBox(refusal, platform::Msg::Exclamation);
        runNotStarted(refusal);
        return;
    }
    s.Identity.SubjectId = parsed.SubjectId;
    s.Identity.ConditionCode = parsed.ConditionCode;
    s.Identity.ExperimentPath = parsed.ExperimentPath;
    if (!parsed.Valid) {
        // Nothing can be run; the experimenter gets the main window instead
        // of a program that waits invisibly.
        runNotStarted(QStringLiteral("it names no experiment or questionnaire file"));
        return;
    }
    s.Identity.ExperimentTitle = parsed.ExperimentTitle;
    s.Identity.ExperimentFolder = parsed.ExperimentFolder;
    s.FolderResult = MakeAndEnterFolder(s.Identity.ExperimentFolder, -1);

    switch (parsed.RunKind) {
    case RunnerCommandLine::Run::Experiment:
        SessionShell::instance().mRunExperiment_Click();
        break;
    case RunnerCommandLine::Run::Questionnaire:
        SessionShell::instance().mRunQuestionnaire_Click();
        break;
    case RunnerCommandLine::Run::None:
        runNotStarted(QStringLiteral("the file it names is neither an experiment (.exp) nor a questionnaire (.que)"));
        break;
    }
}

void RunnerStartup::NoteRunFailure()
{
    exitStatus = 1;
}

int RunnerStartup::ExitStatus()
{
    return exitStatus;
}

void RunnerStartup::EndProcess()
{
    // exit() leaves every event loop of the thread, the nested loops of a
    // message box or a modal window included, and the main loop after them.
    QCoreApplication::exit(exitStatus);
}

} // namespace runner::engine
