#pragma once

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/ItemWindowFactory.h"
#include "runner/output/SessionDataOutput.h"

#include <QList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>
#include <tuple>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;
namespace output = runner::output;

// The real data output, with the session's answers kept as they stood when
// the end of the session wrote them (the state is cleared right after).
class SnapshotDataOutput final : public DataOutputServices
{
public:
    SnapshotDataOutput();
    ~SnapshotDataOutput() override;
    void BuildDataLayout() override { m_output.BuildDataLayout(); }
    void PrepareDataFiles() override { m_output.PrepareDataFiles(); }
    void ClearDataOutputTables() override { m_output.ClearDataOutputTables(); }
    void WriteDataByQuestionnaire() override;
    void WriteDataByVariable() override { m_output.WriteDataByVariable(); }
    void LoadResponsesXLS() override { m_output.LoadResponsesXLS(); }
    void UnloadResponsesXLS() override { m_output.UnloadResponsesXLS(); }
    void UpdateResponsesXLS(QString &varName) override { m_output.UpdateResponsesXLS(varName); }
    void ReplaceTextXLS(QString &text, bool html) override { m_output.ReplaceTextXLS(text, html); }

    Array3D<QVariant> Responses;
    Array3D<qint32> ResponseTimes;
    bool written = false;
    // The text flag of a column as the data layout held it then; -1 beyond it.
    qint16 textFlag(int q, int item, int column) const;

private:
    output::SessionDataOutput m_output;
    QList<std::tuple<int, int, int, qint16>> m_flags;
};

// A whole session of the runner around the choice windows: the session
// window with the real sequencers, the choice windows in the item-window
// factory, the real data output, scripted message boxes, and throw-away
// program (styles and graphics as installed), experiment and settings folders.
class SessionRig
{
public:
    // clock: a manual clock for tests; nullptr keeps the steady clock.
    explicit SessionRig(platform::Clock *clock = nullptr);
    ~SessionRig();

    QString experimentFolder() const { return m_experiment.path(); }
    // Documents in the editor's layout; fields not named keep their defaults.
    void createQuestionnaire(const QString &name, const QList<QVariantMap> &rows);
    void createExperiment(const QString &name, const QList<QVariantMap> &rows);
    static QVariantMap item(double number, const QString &type, const QString &variable, const QVariantMap &more = {});
    static QVariantMap entry(const QString &condition, double position, const QString &file);

    // Loads the session window and reads the experiment, which starts the
    // session. False when the reader refused it.
    bool start(const QString &experiment, const QString &subject, const QString &condition);
    // The item window on screen (nullptr between windows and after the session).
    QWidget *window() const;
    bool sessionRunning() const;

    platform::ScriptedDialogService dialogs;
    ItemWindowFactory factory;
    std::unique_ptr<SnapshotDataOutput> output;

private:
    QTemporaryDir m_program;
    QTemporaryDir m_experiment;
    QTemporaryDir m_settings;
    QString m_startFolder;
    platform::Clock *m_clock;
};
