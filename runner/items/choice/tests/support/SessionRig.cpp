#include "SessionRig.h"
#include "runner/items/framework/ItemPresentation.h"

#include "docfiles/DocumentSchema.h"
#include "platform/Database.h"
#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"
#include "runner/engine/ExperimentReader.h"
#include "runner/engine/ItemForm.h"
#include "runner/engine/SessionHooks.h"
#include "runner/items/choice/ChoiceWindows.h"
#include "runner/items/framework/FrameworkState.h"
#include "runner/items/framework/fMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;
namespace output = runner::output;

SnapshotDataOutput::SnapshotDataOutput()
{
    DataOutputServices::setInstance(this);
}

SnapshotDataOutput::~SnapshotDataOutput()
{
    DataOutputServices::setInstance(nullptr);
}

void SnapshotDataOutput::WriteDataByQuestionnaire()
{
    const SessionState &s = Session();
    Responses = s.Responses;
    ResponseTimes = s.ResponseTimes;
    const output::DataLayout &layout = output::SessionDataOutput::Layout();
    for (int q = 1; q <= layout.QuestionnaireCount(); ++q)
        for (int i = 1; i <= layout.ItemsPerQuestionnaire(q); ++i)
            for (int c = 1; c <= 12; ++c)
                m_flags.append({q, i, c, layout.column(q, i, c).TextFlag});
    written = true;
    m_output.WriteDataByQuestionnaire();
}

qint16 SnapshotDataOutput::textFlag(int q, int item, int column) const
{
    for (const auto &[fq, fi, fc, flag] : m_flags)
        if (fq == q && fi == item && fc == column)
            return flag;
    return -1;
}

SessionRig::SessionRig(platform::Clock *clock) : m_startFolder(QDir::currentPath()), m_clock(clock)
{
    if (clock)
        platform::Clock::setInstance(clock);
    platform::DialogService::setInstance(&dialogs);
    QDir program(m_program.path());
    for (const char *folder : {"styles", "graphics"}) {
        program.mkpath(QString::fromLatin1(folder));
        const QDir installed(QStringLiteral(SUITE_SOURCE_DIR "/install/") + QString::fromLatin1(folder));
        for (const QString &file : installed.entryList(QDir::Files))
            QFile::copy(installed.filePath(file), program.filePath(QString::fromLatin1(folder) + u'/' + file));
    }
    platform::PathHelper::setProgramFolder(m_program.path());
    platform::SettingsStore::setRoot(m_settings.path());
    output = std::make_unique<SnapshotDataOutput>();
    ChoiceWindows::Register(factory);
    Session() = SessionState();
    Session().Settings.MuteSounds = true;
}

SessionRig::~SessionRig()
{
    if (fMain *window = fMain::instance())
        window->UnloadSessionWindow();
    for (QWidget *window : ItemPresentation::ItemWindows())
        if (auto *form = dynamic_cast<ItemForm *>(window))
            form->Unload();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(m_startFolder);
    output.reset();
    FrameworkState::instance() = FrameworkState();
    Session() = SessionState();
    platform::SettingsStore::setRoot(QString());
    platform::PathHelper::setProgramFolder(QString());
    platform::DialogService::setInstance(nullptr);
    if (m_clock)
        platform::Clock::setInstance(nullptr);
}

void SessionRig::createQuestionnaire(const QString &name, const QList<QVariantMap> &rows)
{
    platform::Database db = platform::Database::create(m_experiment.filePath(name));
    db.createTable(docfiles::DocumentSchema::QuestionnaireRow());
    db.createTable(docfiles::DocumentSchema::DocumentInfoRow(docfiles::DocumentKind::Questionnaire));
    db.beginTransaction();
    for (const QVariantMap &row : rows)
        db.addRow(docfiles::DocumentSchema::rowTableName(), row);
    db.addRow(docfiles::DocumentSchema::infoTableName(docfiles::DocumentKind::Questionnaire));
    db.commit();
}

void SessionRig::createExperiment(const QString &name, const QList<QVariantMap> &rows)
{
    platform::Database db = platform::Database::create(m_experiment.filePath(name));
    db.createTable(docfiles::DocumentSchema::ExperimentRow());
    db.createTable(docfiles::DocumentSchema::DocumentInfoRow(docfiles::DocumentKind::Experiment));
    db.beginTransaction();
    for (const QVariantMap &row : rows)
        db.addRow(docfiles::DocumentSchema::rowTableName(), row);
    db.addRow(docfiles::DocumentSchema::infoTableName(docfiles::DocumentKind::Experiment));
    db.commit();
}

QVariantMap SessionRig::item(double number, const QString &type, const QString &variable, const QVariantMap &more)
{
    QVariantMap row = more;
    row.insert(QStringLiteral("QuestionNumber"), number);
    row.insert(QStringLiteral("QuestionType"), type);
    row.insert(QStringLiteral("VariableName"), variable);
    return row;
}

QVariantMap SessionRig::entry(const QString &condition, double position, const QString &file)
{
    return QVariantMap{{QStringLiteral("Condition"), condition},
                       {QStringLiteral("Position"), position},
                       {QStringLiteral("File"), file}};
}

bool SessionRig::start(const QString &experiment, const QString &subject, const QString &condition)
{
    SessionState &s = Session();
    s.Identity.ExperimentPath = m_experiment.filePath(experiment);
    s.Identity.ExperimentTitle = experiment;
    s.Identity.ExperimentFolder = m_experiment.path();
    s.Identity.DataRoot = m_experiment.path();
    s.Identity.SubjectId = subject;
    s.Identity.ConditionCode = condition;
    s.Geometry.Width = 9600;
    s.Geometry.Height = 7200;
    QDir::setCurrent(m_experiment.path());
    fMain::LoadSessionWindow(&factory);
    return ReadExperimentInfo(condition);
}

QWidget *SessionRig::window() const
{
    auto *active = qobject_cast<QWidget *>(Session().ActiveItemForm);
    auto *form = dynamic_cast<ItemForm *>(active);
    if (!active || !form || active == fMain::instance() || !active->isVisible())
        return nullptr;
    return active;
}

bool SessionRig::sessionRunning() const
{
    return !output->written;
}
