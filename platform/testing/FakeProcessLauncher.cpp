#include "platform/testing/FakeProcessLauncher.h"

#include "platform/PathHelper.h"
#include <QFileInfo>
#include <QPointer>

#include <utility>

namespace platform {

namespace {

bool namesProgram(const QStringList &programs, const QString &program)
{
    return programs.contains(program) || programs.contains(QFileInfo(program).fileName());
}

class FakeOwnedProgram final : public OwnedProgram
{
public:
    FakeOwnedProgram(QByteArray output, int &stopped) : m_output(std::move(output)), m_stopped(stopped) {}

    qint64 processId() const override { return 0; }
    bool isRunning() const override { return m_running; }
    void stop(int) override
    {
        if (!m_running)
            return;
        m_running = false;
        ++m_stopped;
    }
    QByteArray readOutput() override { return std::exchange(m_output, {}); }
    void end(int exitCode)
    {
        if (!m_running)
            return;
        m_running = false;
        emit ended(exitCode);
    }

private:
    QByteArray m_output;
    int &m_stopped;
    bool m_running = true;
};

} // namespace

std::unique_ptr<OwnedProgram> FakeProcessLauncher::startOwned(const QString &program, const QStringList &arguments,
                                                              ProgramOutput)
{
    if (namesProgram(missing, program) || program.isEmpty()) {
        started.append({program, arguments, {}, false, {}});
        return nullptr;
    }
    auto owned = std::make_unique<FakeOwnedProgram>(output, stopped);
    QPointer<FakeOwnedProgram> handle(owned.get());
    started.append({program, arguments, {}, false, [handle](int exitCode) {
                        if (handle)
                            handle->end(exitCode);
                    }});
    return owned;
}

bool FakeProcessLauncher::start(const QString &program, const QStringList &arguments, const QString &workingFolder,
                                Ended ended)
{
    started.append({program, arguments, workingFolder, false, std::move(ended)});
    return !namesProgram(missing, program);
}

int FakeProcessLauncher::startAndWait(const QString &program, const QStringList &arguments, int,
                                      const QString &workingFolder)
{
    started.append({program, arguments, workingFolder, true});
    return namesProgram(missing, program) ? -1 : exitCode;
}

bool FakeProcessLauncher::openWithDesktop(const QString &pathOrUrl)
{
    opened.append(pathOrUrl);
    return !missing.contains(pathOrUrl);
}

QString FakeProcessLauncher::findProgram(const QString &name) const
{
    return namesProgram(missing, name) ? QString() : name;
}

} // namespace platform
