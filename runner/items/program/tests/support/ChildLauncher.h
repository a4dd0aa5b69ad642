#pragma once

#include "platform/ProcessLauncher.h"

#include <QList>
#include <QProcess>

#include <memory>

// The real process start, keeping each started program as a child of the
// test, so that a test can read what it wrote and see whether it still runs.
class ChildLauncher final : public platform::ProcessLauncher
{
public:
    ChildLauncher();
    ~ChildLauncher() override;

    bool start(const QString &program, const QStringList &arguments, const QString &workingFolder = {},
               Ended ended = {}) override;
    int startAndWait(const QString &program, const QStringList &arguments, int timeoutMs,
                     const QString &workingFolder) override;
    std::unique_ptr<platform::OwnedProgram> startOwned(const QString &program, const QStringList &arguments,
                                                       platform::ProgramOutput output) override
    {
        return m_real.startOwned(program, arguments, output);
    }
    bool openWithDesktop(const QString &pathOrUrl) override;
    QString findProgram(const QString &name) const override;

    QProcess *child(int index) const { return index < int(m_children.size()) ? m_children.at(index).get() : nullptr; }
    int count() const { return int(m_children.size()); }
    // Everything child `index` wrote so far (output and errors).
    QString output(int index);

private:
    platform::QtProcessLauncher m_real;
    std::vector<std::unique_ptr<QProcess>> m_children;
    QList<QString> m_outputs;
};
