#include "platform/ProcessLauncher.h"

#include "platform/PathHelper.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

// "http://...", "mailto:..." are addresses; anything else, "C:\x" included, is a path.
bool isAddress(const QString &text)
{
    const QUrl url(text);
    return url.isValid() && url.scheme().size() > 1 && !text.startsWith(u'/');
}

// Waited for after a kill: the kernel ends a killed program at once.
constexpr int KillWaitMs = 2000;

// A program talks to the terminal as it would if started by hand (or to
// this program, `channels`); it never waits on input that nobody will give.
void prepare(QProcess &process, const QString &program, const QStringList &arguments, const QString &workingFolder,
             QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(channels);
    process.setStandardInputFile(QProcess::nullDevice());
}

// A program's exit code, or -1 when it crashed.
int exitCodeOf(int exitCode, QProcess::ExitStatus status)
{
    return status == QProcess::NormalExit ? exitCode : -1;
}

class QtOwnedProgram final : public OwnedProgram
{
public:
    QtOwnedProgram()
    {
        QObject::connect(&m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
            emit ended(exitCodeOf(exitCode, status));
        });
    }
    // ~QProcess kills a program that still runs and waits for it.
    ~QtOwnedProgram() override { m_process.disconnect(this); }

    bool start(const QString &program, const QStringList &arguments, ProgramOutput output)
    {
        prepare(m_process, program, arguments, {},
                output == ProgramOutput::Captured ? QProcess::MergedChannels : QProcess::ForwardedChannels);
        m_process.start();
        return m_process.waitForStarted(-1);
    }

    qint64 processId() const override { return m_process.processId(); }
    bool isRunning() const override { return m_process.state() != QProcess::NotRunning; }
    void stop(int graceMs) override
    {
        m_process.disconnect(this);
        if (!isRunning())
            return;
        if (graceMs > 0) {
            m_process.terminate();
            if (m_process.waitForFinished(graceMs))
                return;
        }
        m_process.kill();
        m_process.waitForFinished(KillWaitMs);
    }
    QByteArray readOutput() override { return m_process.readAll(); }

private:
    QProcess m_process;
};

} // namespace

ProcessLauncher &ProcessLauncher::fallback()
{
    static QtProcessLauncher qtLauncher;
    return qtLauncher;
}

bool QtProcessLauncher::start(const QString &program, const QStringList &arguments, const QString &workingFolder,
                              Ended ended)
{
    if (program.isEmpty())
        return false;
    if (!ended)
        return QProcess::startDetached(program, arguments, workingFolder);
    // The process object has no parent and goes only once the program has
    // ended: destroying it earlier would stop the program.
    auto *process = new QProcess;
    prepare(*process, program, arguments, workingFolder);
    process->start();
    if (!process->waitForStarted(-1)) {
        delete process;
        return false;
    }
    QObject::connect(process, &QProcess::finished, process,
                     [process, ended = std::move(ended)](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         ended(exitCodeOf(exitCode, status));
                     });
    return true;
}

int QtProcessLauncher::startAndWait(const QString &program, const QStringList &arguments, int timeoutMs,
                                    const QString &workingFolder)
{
    if (program.isEmpty())
        return -1;
    QProcess process;
    prepare(process, program, arguments, workingFolder);
    process.start();
    if (!process.waitForStarted(-1))
        return -1;
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        // A QProcess cannot let go of its child; rather than leave it running
        // unwatched, a program that overstays its time is ended.
        process.kill();
        process.waitForFinished(-1);
        return -1;
    }
    return exitCodeOf(process.exitCode(), process.exitStatus());
}

std::unique_ptr<OwnedProgram> QtProcessLauncher::startOwned(const QString &program, const QStringList &arguments,
                                                            ProgramOutput output)
{
    if (program.isEmpty())
        return nullptr;
    auto started = std::make_unique<QtOwnedProgram>();
    if (!started->start(program, arguments, output))
        return nullptr;
    return started;
}

bool QtProcessLauncher::openWithDesktop(const QString &pathOrUrl)
{
    if (pathOrUrl.isEmpty())
        return false;
    if (isAddress(pathOrUrl))
        return QDesktopServices::openUrl(QUrl(pathOrUrl));
    const QString path = PathHelper::resolve(pathOrUrl);
    if (!QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QString QtProcessLauncher::findProgram(const QString &name) const
{
    if (name.isEmpty())
        return {};
    const QString native = PathHelper::toNative(name);
    if (native.contains(u'/')) {
        const QString path = PathHelper::resolve(native);
        return QFileInfo(path).isFile() ? path : QString();
    }
    return QStandardPaths::findExecutable(native);
}

} // namespace platform
