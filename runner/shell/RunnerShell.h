#pragma once

#include "runner/engine/SessionShell.h"

#include <QPointer>

#include <memory>

namespace runner::shell {

class fBlue;
class fTimer;

// The runner shell as the session engine sees it: owns the main window and
// the password and countdown windows, and answers the engine's calls.
class RunnerShell final : public engine::SessionShell
{
public:
    RunnerShell();
    ~RunnerShell() override;

    fBlue *mainWindow() const { return m_main.get(); }

    void LoadMainWindow() override;
    void ShowMainWindow() override;
    void SetMainWindowPlacement(int leftTwips, int topTwips, int widthTwips, int heightTwips,
                                qint16 windowState) override;
    void SetMainWindowState(qint16 windowState) override;
    qint16 MainWindowState() const override;
    void SetStatusBarVisible(bool visible) override;

    void mRunExperiment_Click() override;
    void mRunQuestionnaire_Click() override;
    void mRunAgain_Click(qint16 index) override;
    void ReadLastExperiment() override;

    void LoadPreferences(const QString &styleName) override;
    void ShowPasswordWindow() override;
    void LoadCountdownWindow() override;
    void UnloadCountdownWindow() override;
    void LaunchDocumentProgram(const QString &mode, const QString &extension) override;
    void UnloadCodesDialog() override;
    void EndProgram() override;

private:
    std::unique_ptr<fBlue> m_main;
    QPointer<fTimer> m_countdown;
};

} // namespace runner::shell
