#include "RoadFixture.h"

#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/fMain.h"
#include "runner/items/framework/fSplash.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace runner::engine;
using namespace runner::items;

QStringList RoadLog::starting(const QString &prefix) const
{
    QStringList found;
    for (const QString &entry : entries)
        if (entry.startsWith(prefix))
            found.append(entry);
    return found;
}

void RoadShell::SetMainWindowPlacement(int left, int top, int width, int height, qint16 state)
{
    m_log.add(
        QStringLiteral("SetMainWindowPlacement(%1,%2,%3,%4,%5)").arg(left).arg(top).arg(width).arg(height).arg(state));
}

void RoadShell::SetMainWindowState(qint16 state)
{
    m_state = state;
    m_log.add(QStringLiteral("SetMainWindowState(%1)").arg(state));
}

void RoadShell::SetStatusBarVisible(bool visible)
{
    m_log.add(visible ? QStringLiteral("StatusBar(on)") : QStringLiteral("StatusBar(off)"));
}

void RoadShell::mRunAgain_Click(qint16 index)
{
    m_log.add(QStringLiteral("mRunAgain_Click(%1)").arg(index));
}

void RoadShell::LoadCountdownWindow()
{
    Session().CountdownShown = -1;
    m_log.add(QStringLiteral("LoadCountdownWindow"));
}

void RoadShell::UnloadCountdownWindow()
{
    Session().CountdownShown = 0;
    m_log.add(QStringLiteral("UnloadCountdownWindow"));
}

void RoadShell::LaunchDocumentProgram(const QString &mode, const QString &ext)
{
    m_log.add(u"LaunchDocumentProgram(" + mode + u',' + ext + u')');
}

int RoadDialogs::MsgBox(const QString &prompt, int flags, const QString &title)
{
    m_log.add(u"MsgBox(" + title + u'|' + prompt + u')');
    if (duringBox) {
        const auto action = std::exchange(duringBox, nullptr);
        action();
    }
    return script.MsgBox(prompt, flags, title);
}

QString RoadDialogs::InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return script.InputBox(prompt, title, defaultText);
}

RoadFixture::RoadFixture() : m_startFolder(QDir::currentPath())
{
    platform::Clock::setInstance(&clock);
    platform::DialogService::setInstance(&dialogs);
    // No "App Paths" entries: the outside programs are found by name.
    launcher.missing = QStringList{QStringLiteral("tachyra.exe"), QStringLiteral("tachyra"),
                                   QStringLiteral("Inquisit.exe"), QStringLiteral("inquisit")};
    platform::ProcessLauncher::setInstance(&launcher);
    platform::PathHelper::setProgramFolder(m_program.path());
    platform::SettingsStore::setRoot(m_settings.path());
    SessionShell::setInstance(&shell);
    DataOutputServices::setInstance(&output);
    DeviceServices::setInstance(&devices);
    RunnerStartup::SetSplash(&fSplash::Start);
    SessionWindow::setLoader([] { return fMain::LoadSessionWindow(); });

    SessionState &s = Session();
    s = SessionState();
    s.Identity.ExperimentFolder = m_experiment.path();
    s.Identity.DataRoot = m_experiment.path();
    s.Identity.ExperimentTitle = QStringLiteral("my study.exp");
    s.Identity.SubjectId = QStringLiteral("7");
    s.Identity.ConditionCode = QStringLiteral("1");
    QDir().mkpath(m_program.path() + QStringLiteral("/styles"));
}

RoadFixture::~RoadFixture()
{
    if (fMain *window = fMain::instance())
        window->UnloadSessionWindow();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(m_startFolder);
    SessionShell::setInstance(nullptr);
    DataOutputServices::setInstance(nullptr);
    DeviceServices::setInstance(nullptr);
    RunnerStartup::SetSplash(nullptr);
    SessionWindow::setLoader(nullptr);
    platform::SettingsStore::setRoot(QString());
    platform::PathHelper::setProgramFolder(QString());
    platform::ProcessLauncher::setInstance(nullptr);
    platform::DialogService::setInstance(nullptr);
    platform::Clock::setInstance(nullptr);
    Session() = SessionState();
}

void RoadFixture::SetUpQuestionnaire(const QStringList &varNames, const QString &type)
{
    SessionState &s = Session();
    s.QuestionnaireCount = 1;
    s.QuestionnaireList = {QString(), QStringLiteral("q.que")};
    s.FileList = {FileEntry{}, FileEntry{}};
    s.FileList[1].File = QStringLiteral("q.que");
    s.FileList[1].WGR2 = QStringLiteral("1");
    s.FileList[1].BGR2 = QStringLiteral("1");
    s.FileList[0].WGR2 = QStringLiteral("0");
    s.FileList[0].BGR2 = QStringLiteral("0");
    s.FileCount = 1;
    s.FileStep = 1;
    s.CurrentFileEntry = 1;
    s.CurrentQuestionnaire = 1;
    s.CurrentQuestionnaireFile = QStringLiteral("q.que");
    s.ItemCount = qint16(varNames.size());
    s.ItemTable = QList<ItemRecord>(varNames.size() + 1);
    for (int i = 1; i <= varNames.size(); ++i) {
        ItemRecord &item = s.ItemTable[i];
        item.Type = type;
        item.VarName = varNames.at(i - 1);
        item.SkipTo = QStringLiteral("none");
        item.WGR2 = qint16(i);
        item.BGR2 = qint16(i);
    }
    s.History = QList<qint16>(varNames.size() + 1, 0);
    s.HistoryTop = 0;
    s.ItemPosition = 0;
    s.MaxItemCount = qint16(qMax(1, int(varNames.size())));
    s.MaxColumnCount = 1;
    s.Responses.allocate(1, s.MaxItemCount, 1);
    s.ResponseTimes.allocate(1, s.MaxItemCount, 1);
    s.FileOrderText = QStringLiteral("7,1,00:00:00,q.que");
    s.ItemOrderText = QStringLiteral("\r\n7,1,00:00:00,q.que");
}

void RoadFixture::StartQuestionnaire()
{
    if (!fMain::instance())
        fMain::LoadSessionWindow(&factory);
    fMain::instance()->NextQuestion();
}

void RoadFixture::WriteExperimentFile(const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(m_experiment.path()).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}
