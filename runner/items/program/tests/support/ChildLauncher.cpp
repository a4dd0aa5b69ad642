#include "support/ChildLauncher.h"

ChildLauncher::ChildLauncher()
{
    platform::ProcessLauncher::setInstance(this);
}

ChildLauncher::~ChildLauncher()
{
    platform::ProcessLauncher::setInstance(nullptr);
    for (auto &child : m_children) {
        if (child->state() != QProcess::NotRunning) {
            child->kill();
            child->waitForFinished(5000);
        }
    }
}

bool ChildLauncher::start(const QString &program, const QStringList &arguments, const QString &workingFolder,
                          Ended ended)
{
    auto child = std::make_unique<QProcess>();
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->setWorkingDirectory(workingFolder);
    if (ended)
        QObject::connect(child.get(), &QProcess::finished, child.get(),
                         [ended = std::move(ended)](int exitCode, QProcess::ExitStatus status) {
                             ended(status == QProcess::NormalExit ? exitCode : -1);
                         });
    child->start(program, arguments);
    const bool started = child->waitForStarted(10000);
    m_children.push_back(std::move(child));
    m_outputs.append(QString());
    return started;
}

int ChildLauncher::startAndWait(const QString &program, const QStringList &arguments, int timeoutMs,
                                const QString &workingFolder)
{
    return m_real.startAndWait(program, arguments, timeoutMs, workingFolder);
}

bool ChildLauncher::openWithDesktop(const QString &pathOrUrl)
{
    return m_real.openWithDesktop(pathOrUrl);
}

QString ChildLauncher::findProgram(const QString &name) const
{
    return m_real.findProgram(name);
}

QString ChildLauncher::output(int index)
{
    QProcess *process = child(index);
    if (!process)
        return {};
    process->waitForReadyRead(0);
    m_outputs[index] += QString::fromLocal8Bit(process->readAll());
    return m_outputs.at(index);
}
