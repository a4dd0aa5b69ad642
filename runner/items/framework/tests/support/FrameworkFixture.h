#pragma once

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/ProcessLauncher.h"
#include "platform/testing/FakeProcessLauncher.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SessionShell.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/FrameworkServices.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace runner::engine;
using namespace runner::items;

// Records what the framework asks of its neighbours, in order.
class RecordingServices final : public FrameworkServices
{
public:
    void ShowBackgroundFile(const QString &file, qint16 &left, qint16 &top, qint16 &width, qint16 &height) override;
    void PlayBackgroundSound(const QString &file) override;
    void HandleExperimenterKeys(int &keyCode, int &shift) override;
    void NextQuestion() override;
    void NextFile() override;
    void ShowSessionWindow() override;
    void PlayItemVideo() override;
    void StartProbe(qint16 probeSet) override;
    void SendTTL(qint16 port, qint16 value, double durationMs) override;
    void MSC_Send(QString &text) override;
    void ReplaceTextXLS(QString &text) override;

    QStringList calls;
    std::function<void()> onNextQuestion;
};

class RecordingShell final : public SessionShell
{
public:
    void LoadPreferences(const QString &styleName) override;
    QStringList loaded;
    std::function<void(const QString &)> onLoad;
};

// A session with one questionnaire of `items` items, stores allocated, the
// main window at the design size and 15 twips per pixel; every service is a
// recording one. Restores everything when it goes.
class FrameworkFixture
{
public:
    explicit FrameworkFixture(int items = 5, int columns = 3);
    ~FrameworkFixture();

    ItemRecord &item(int index) { return Session().ItemTable[index]; }
    // Makes item `index` current (CurrentItem, ResponseColumn 1).
    void present(int index);
    // An experiment-level file current (CurrentItem 0).
    void presentFile();

    platform::ManualClock clock{100000};
    platform::ScriptedDialogService dialogs;
    platform::FakeProcessLauncher launcher;
    RecordingServices services;
    RecordingShell shell;
    QTemporaryDir folder;

private:
    std::unique_ptr<platform::ScopedClock> m_clock;
    std::unique_ptr<platform::ScopedDialogService> m_dialogs;
};
