#pragma once

#include "platform/ServiceSlot.h"

#include <QString>
#include <QtGlobal>

namespace runner::engine {

// What the session engine needs of the runner shell (the main window fBlue,
// the codes dialog fCodes, the password and countdown windows, the
// preferences). The runner shell implements it and installs it with
// setInstance() before the start-up routine runs; until then every call
// does nothing (the engine's tests install a recording fake).
class SessionShell : public platform::ServiceSlot<SessionShell>
{
public:
    virtual ~SessionShell() = default;

    // fBlue: loading runs its Load event (settings, preferences, recent list,
    // screen size) without showing the window; Show makes it visible.
    virtual void LoadMainWindow() {}
    virtual void ShowMainWindow() {}
    // Geometry in twips and the window state (0 normal, 1 minimised, 2 maximised).
    virtual void SetMainWindowPlacement(int leftTwips, int topTwips, int widthTwips, int heightTwips,
                                        qint16 windowState)
    {
        (void)leftTwips, (void)topTwips, (void)widthTwips, (void)heightTwips, (void)windowState;
    }
    virtual void SetMainWindowState(qint16 windowState) { (void)windowState; }
    virtual qint16 MainWindowState() const { return 0; }
    virtual void SetStatusBarVisible(bool visible) { (void)visible; }

    // The Run menu's commands with ExperimentPath already set.
    virtual void mRunExperiment_Click() {}
    virtual void mRunQuestionnaire_Click() {}
    // Runs the recent item of that index again (1 = most recent).
    virtual void mRunAgain_Click(qint16 index) { (void)index; }
    virtual void ReadLastExperiment() {}

    // Loads the preference file in use again (empty name) or a QuickStyle.
    virtual void LoadPreferences(const QString &styleName) { (void)styleName; }
    // The session password window, shown modally; returns when it has closed.
    virtual void ShowPasswordWindow() {}
    // The questionnaire countdown window fTimer (it sets and clears CountdownShown).
    virtual void LoadCountdownWindow() {}
    virtual void UnloadCountdownWindow() {}

    // Starts Word ("doc") or WordPerfect ("wpd") before a session and sets
    // DocumentProgramAvailable (experiment reader).
    virtual void LaunchDocumentProgram(const QString &mode, const QString &extension) { (void)mode, (void)extension; }
    // Unloads the codes dialog (without ending the program).
    virtual void UnloadCodesDialog() {}
    // Unloads every window and ends the program (the end of a command-line run).
    virtual void EndProgram() {}

    // The shell of the running program; a do-nothing shell until one is installed.
    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): a shell that does nothing.
    static SessionShell &fallback();
};

} // namespace runner::engine
