#pragma once

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/ProcessLauncher.h"
#include "platform/testing/FakeProcessLauncher.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/DataOutputServices.h"
#include "runner/engine/DeviceServices.h"
#include "runner/engine/SessionShell.h"
#include "runner/items/framework/testing/ScriptedItemWindowFactory.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <memory>

using namespace runner::engine;
using namespace runner::items;

// Recording fakes of the session engine's neighbours, all writing into one
// log so that tests can check the order of calls across them. Message boxes
// go into the same log as "MsgBox(<title>|<text>)".
class RoadLog
{
public:
    QStringList entries;
    void add(const QString &entry) { entries.append(entry); }
    int indexOf(const QString &entry) const { return int(entries.indexOf(entry)); }
    // Entries that start with the prefix, in order.
    QStringList starting(const QString &prefix) const;
};

class RoadShell final : public SessionShell
{
public:
    explicit RoadShell(RoadLog &log) : m_log(log) {}
    void LoadMainWindow() override { m_log.add(QStringLiteral("LoadMainWindow")); }
    void ShowMainWindow() override { m_log.add(QStringLiteral("ShowMainWindow")); }
    void SetMainWindowPlacement(int left, int top, int width, int height, qint16 state) override;
    void SetMainWindowState(qint16 state) override;
    qint16 MainWindowState() const override { return m_state; }
    void SetStatusBarVisible(bool visible) override;
    void mRunExperiment_Click() override
    {
        m_log.add(QStringLiteral("mRunExperiment_Click"));
        if (onRunExperiment)
            onRunExperiment();
    }
    void mRunQuestionnaire_Click() override { m_log.add(QStringLiteral("mRunQuestionnaire_Click")); }
    void mRunAgain_Click(qint16 index) override;
    void ReadLastExperiment() override { m_log.add(QStringLiteral("ReadLastExperiment")); }
    void LoadPreferences(const QString &name) override { m_log.add(u"LoadPreferences(" + name + u')'); }
    void ShowPasswordWindow() override { m_log.add(QStringLiteral("ShowPasswordWindow")); }
    void LoadCountdownWindow() override;
    void UnloadCountdownWindow() override;
    void LaunchDocumentProgram(const QString &mode, const QString &ext) override;
    void UnloadCodesDialog() override { m_log.add(QStringLiteral("UnloadCodesDialog")); }
    void EndProgram() override { m_log.add(QStringLiteral("EndProgram")); }

    // What the codes dialog would do next (a test's stand-in for it).
    std::function<void()> onRunExperiment;

private:
    RoadLog &m_log;
    qint16 m_state = 0;
};

class RoadDataOutput final : public DataOutputServices
{
public:
    explicit RoadDataOutput(RoadLog &log) : m_log(log) {}
    void BuildDataLayout() override { m_log.add(QStringLiteral("BuildDataLayout")); }
    void PrepareDataFiles() override { m_log.add(QStringLiteral("PrepareDataFiles")); }
    void ClearDataOutputTables() override { m_log.add(QStringLiteral("ClearDataOutputTables")); }
    void WriteDataByQuestionnaire() override { m_log.add(QStringLiteral("WriteDataByQuestionnaire")); }
    void WriteDataByVariable() override { m_log.add(QStringLiteral("WriteDataByVariable")); }
    void LoadResponsesXLS() override { m_log.add(QStringLiteral("LoadResponsesXLS")); }
    void UnloadResponsesXLS() override { m_log.add(QStringLiteral("UnloadResponsesXLS")); }
    void UpdateResponsesXLS(QString &name) override { m_log.add(u"UpdateResponsesXLS(" + name + u')'); }

private:
    RoadLog &m_log;
};

class RoadDevices final : public DeviceServices
{
public:
    explicit RoadDevices(RoadLog &log) : m_log(log) {}
    void LoadComPortWindow() override { m_log.add(QStringLiteral("LoadComPortWindow")); }
    void InstallCopyDataHook() override { m_log.add(QStringLiteral("InstallCopyDataHook")); }
    void RemoveCopyDataHook() override { m_log.add(QStringLiteral("RemoveCopyDataHook")); }
    void WriteProbeData() override { m_log.add(QStringLiteral("WriteProbeData")); }
    void UnloadProbeWindow() override { m_log.add(QStringLiteral("UnloadProbeWindow")); }
    void SaveComDump() override { m_log.add(QStringLiteral("SaveComDump")); }

private:
    RoadLog &m_log;
};

// Message boxes answered by a script and logged in order with the calls.
class RoadDialogs final : public platform::DialogService
{
public:
    explicit RoadDialogs(RoadLog &log) : m_log(log) {}
    int MsgBox(const QString &prompt, int flags, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString GetOpenFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString GetSaveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString GetExistingFolder(const QString &, const QString &) override { return {}; }

    platform::ScriptedDialogService script;
    QStringList prompts() const { return script.prompts(); }
    // Runs while a box is open (as a timer tick would arrive during it).
    std::function<void()> duringBox;

private:
    RoadLog &m_log;
};

// Everything a session test needs: the fakes installed, a manual clock, a
// scripted window factory, throw-away program, experiment and settings
// folders, and a fresh session state. Undone by the destructor.
class RoadFixture
{
public:
    RoadFixture();
    ~RoadFixture();

    // A session state shaped for questionnaire 1 of `files` entries with the
    // items given by their variable names ("q1", "q2", ...), presented in
    // table order; FileList entry 1 is "q.que".
    void SetUpQuestionnaire(const QStringList &varNames, const QString &type = QStringLiteral("scale response"));
    // Starts the prepared questionnaire as ReadQuestionnaire would: with
    // ItemPosition 0 through fMain::NextQuestion.
    void StartQuestionnaire();
    // Writes a file into the experiment folder.
    void WriteExperimentFile(const QString &name, const QByteArray &bytes = "x");

    QString programFolder() const { return m_program.path(); }
    QString experimentFolder() const { return m_experiment.path(); }

    RoadLog log;
    RoadShell shell{log};
    RoadDataOutput output{log};
    RoadDevices devices{log};
    RoadDialogs dialogs{log};
    platform::ManualClock clock{100000};
    platform::FakeProcessLauncher launcher;
    ScriptedItemWindowFactory factory;

private:
    QTemporaryDir m_program;
    QTemporaryDir m_experiment;
    QTemporaryDir m_settings;
    QString m_startFolder;
};
