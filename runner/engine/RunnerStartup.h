#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace runner::engine {

// The runner's start-up routine, called by the program's main() once the
// application object exists. With an empty command line it shows the splash
// window over the main window; with a command line
// ("<path>[,<subject>[,<condition>]]") it prepares the main window
// full-screen and hands the run to its run-experiment or run-questionnaire
// command. From then on the program lives in its windows.
class RunnerStartup
{
public:
    // `arguments` as QCoreApplication::arguments() gives them (program first).
    static void Run(const QStringList &arguments);
    // The splash window Run() starts: shown (true) at an interactive start,
    // loaded without being shown (false) at a command-line start. The
    // program's wiring installs it.
    static void SetSplash(std::function<void(bool shown)> splash);

    // The process command line: the arguments after the program, joined by blanks.
    static QString RawCommandLine(const QStringList &arguments);
    // The command line the program was started with, as Run() received it;
    // the end of a session decides from it whether the program ends.
    static QString ProcessCommandLine();
    static void SetProcessCommandLine(const QString &raw); // tests

    // The command-line parse of the splash window's unload: fills the
    // session identity and the run mode from Session().CommandLine, enters
    // the experiment folder and starts the run through the runner shell.
    static void StartCommandLineRun();

    // The exit status of the program: 0 once a session has run to its end,
    // 1 when a run ended at an error message (an experiment or questionnaire
    // that could not be read, a file of the run that was not found), so that
    // a lab's launcher script can tell the two apart.
    static void NoteRunFailure();
    static int ExitStatus();
    // Ends the program with ExitStatus(). The event loop must be running or
    // about to run: main() starts Run() from inside it, so that a run that
    // ends before its first item still ends the process.
    static void EndProcess();
};

} // namespace runner::engine
