#pragma once

#include <QString>
#include <QStringList>

// Where the codes dialog hands a run to the session engine: it loads the
// session window before the codes are settled and calls the experiment
// reader once they are. The runner installs the engine's implementation;
// until one is installed (and in the shell's own tests) a recording one answers.
class SessionLauncher
{
public:
    virtual ~SessionLauncher() = default;

    // Loads the session window fMain (not shown); its load reads the experiment folder's files.
    virtual void LoadSessionWindow() = 0;
    // The experiment reader: reads ExperimentPath for the condition and starts the session.
    virtual void ReadExperimentInfo(const QString &condition) = 0;

    static SessionLauncher &instance();
    static void setInstance(SessionLauncher *launcher); // nullptr restores the recording default
};

// Records the calls (the default, and the shell's tests).
class RecordingSessionLauncher final : public SessionLauncher
{
public:
    void LoadSessionWindow() override { ++sessionWindowLoads; }
    void ReadExperimentInfo(const QString &condition) override { conditions.append(condition); }

    int sessionWindowLoads = 0;
    QStringList conditions;
};
