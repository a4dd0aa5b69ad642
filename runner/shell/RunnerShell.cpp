#include "runner/shell/RunnerShell.h"

#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/shell/CompanionPrograms.h"
#include "runner/shell/fBlue.h"
#include "runner/shell/fPassword.h"
#include "runner/shell/fTimer.h"

#include <QGuiApplication>
#include <QStatusBar>

namespace runner::shell {

RunnerShell::RunnerShell() = default;

RunnerShell::~RunnerShell()
{
    delete m_countdown;
}

void RunnerShell::LoadMainWindow()
{
    if (!m_main) {
        m_main = std::make_unique<fBlue>();
        m_main->Load();
    }
}

void RunnerShell::ShowMainWindow()
{
    LoadMainWindow();
    m_main->ShowWindow();
}

void RunnerShell::SetMainWindowPlacement(int leftTwips, int topTwips, int widthTwips, int heightTwips,
                                         qint16 windowState)
{
    LoadMainWindow();
    m_main->setGeometry(engine::Twips::toPixelsX(leftTwips), engine::Twips::toPixelsY(topTwips),
                        engine::Twips::toPixelsX(widthTwips), engine::Twips::toPixelsY(heightTwips));
    // The window is only placed here; a hidden window stays hidden until it is shown.
    Qt::WindowStates states = m_main->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (windowState == 1)
        states |= Qt::WindowMinimized;
    else if (windowState == 2)
        states |= Qt::WindowMaximized;
    m_main->setWindowState(states);
}

void RunnerShell::SetMainWindowState(qint16 windowState)
{
    LoadMainWindow();
    m_main->SetWindowStateNumber(windowState);
}

qint16 RunnerShell::MainWindowState() const
{
    return m_main ? m_main->WindowStateNumber() : qint16(0);
}

void RunnerShell::SetStatusBarVisible(bool visible)
{
    if (m_main)
        m_main->statusBar()->setVisible(visible);
}

void RunnerShell::mRunExperiment_Click()
{
    LoadMainWindow();
    m_main->mRunExperiment_Click();
}

void RunnerShell::mRunQuestionnaire_Click()
{
    LoadMainWindow();
    m_main->mRunQuestionnaire_Click();
}

void RunnerShell::mRunAgain_Click(qint16 index)
{
    LoadMainWindow();
    m_main->mRunAgain_Click(index);
}

void RunnerShell::ReadLastExperiment()
{
    if (m_main)
        m_main->ReadLastExperiment();
}

void RunnerShell::LoadPreferences(const QString &styleName)
{
    LoadMainWindow();
    QString name = styleName;
    m_main->LoadPreferences(name);
}

void RunnerShell::ShowPasswordWindow()
{
    const engine::SessionState &state = engine::Session();
    fPassword window(state.Message(117), state.Preferences.ExitPassword);
    window.exec();
}

void RunnerShell::LoadCountdownWindow()
{
    UnloadCountdownWindow();
    engine::SessionState &state = engine::Session();
    qint32 duration = 0;
    if (state.CurrentFileEntry >= 0 && state.CurrentFileEntry < state.FileList.size())
        duration = state.FileList[state.CurrentFileEntry].Duration;
    const auto *session = qobject_cast<const QWidget *>(state.SessionWindowHandle.data());
    const int sessionHeight = session ? int(engine::Twips::fromPixelsY(session->height())) : int(state.ScreenHeight);
    m_countdown = new fTimer(duration, sessionHeight, int(state.ScreenWidth), &state.CountdownShown);
}

void RunnerShell::UnloadCountdownWindow()
{
    // Called by the sequencers, never from inside the countdown's own handler.
    delete m_countdown;
}

void RunnerShell::LaunchDocumentProgram(const QString &mode, const QString &extension)
{
    (void)mode;
    // Documents are shown through LibreOffice Writer, which converts them as
    // they come: nothing is started ahead of the session.
    const QString remembered = m_main ? m_main->StatusPanel(1) : QString();
    if (m_main)
        m_main->SetStatusPanel(1, QStringLiteral("Accessing ") + CompanionPrograms::DocumentProgramName(extension) +
                                      QStringLiteral(" ... one moment"));
    const bool found = CompanionPrograms::DocumentProgramFound(extension);
    engine::Session().DocumentProgramAvailable = found ? -1 : 0;
    if (found && m_main)
        m_main->SetStatusPanel(1, remembered);
}

void RunnerShell::UnloadCodesDialog()
{
    if (m_main)
        m_main->UnloadCodesDialog();
}

void RunnerShell::EndProgram()
{
    if (m_main)
        m_main->Form_Unload();
    else
        engine::RunnerStartup::EndProcess();
}

} // namespace runner::shell
