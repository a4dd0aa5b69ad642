#include "support/ReaderSession.h"

#include "runner/engine/ExperimentReader.h"
#include "runner/engine/SessionState.h"

#include <QDir>

using namespace runner::engine;

bool ReaderSession::setUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return false;
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    Session() = SessionState();
    m_dialogs.clear();
    m_hooks = RecordingSessionHooks();
    platform::DialogService::setInstance(&m_dialogs);
    SessionHooks::setInstance(&m_hooks);
    RandomSource::setInstance(&m_random);
    return true;
}

void ReaderSession::tearDown()
{
    platform::DialogService::setInstance(nullptr);
    SessionHooks::setInstance(nullptr);
    RandomSource::setInstance(nullptr);
    QDir::setCurrent(m_previousFolder);
}

void ReaderSession::readExperiment(const QString &experiment, const QString &condition)
{
    SessionIdentity &identity = Session().Identity;
    identity.ExperimentPath = path(experiment);
    identity.ExperimentTitle = experiment;
    identity.ExperimentFolder = m_dir->path();
    identity.SubjectId = QStringLiteral("s7");
    identity.ConditionCode = condition;
    ReadExperimentInfo(condition);
}
