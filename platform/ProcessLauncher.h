#pragma once

#include "platform/ServiceSlot.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

// A program started with ProcessLauncher::startOwned(). It runs for as long
// as this handle lives: deleting the handle ends the program.
class OwnedProgram : public QObject
{
    Q_OBJECT

public:
    virtual qint64 processId() const = 0;
    virtual bool isRunning() const = 0;
    // Asks the program to end and gives it up to graceMs (0: none) before it
    // is killed; returns once it has ended. ended() is not emitted for it.
    virtual void stop(int graceMs) = 0;
    // What the program has written to its output and error so far (with
    // ProgramOutput::Captured; empty otherwise).
    virtual QByteArray readOutput() = 0;

signals:
    // The program ended by itself: its exit code, or -1 when it crashed.
    void ended(int exitCode);
};

enum class ProgramOutput {
    Forwarded, // to this program's output
    Captured,  // kept for OwnedProgram::readOutput()
};

// Starts outside programs with an argument list, never through a shell.
class ProcessLauncher : public platform::ServiceSlot<ProcessLauncher>
{
public:
    virtual ~ProcessLauncher() = default;

    // Called once a program started by start() has ended: its exit code, or
    // -1 when it crashed.
    using Ended = std::function<void(int exitCode)>;

    // Starts without waiting. Returns false when the program cannot be started.
    // With `ended` the program is watched and `ended` is called, on this
    // thread, when it ends; the launcher never stops it.
    virtual bool start(const QString &program, const QStringList &arguments, const QString &workingFolder = {},
                       Ended ended = {}) = 0;
    // Starts and waits until the program ends (timeoutMs < 0: no limit).
    // Returns the exit code, or -1 when it could not be started, crashed, or did
    // not end in time (it is then killed). Its output goes to this program's.
    virtual int startAndWait(const QString &program, const QStringList &arguments, int timeoutMs = -1,
                             const QString &workingFolder = {}) = 0;
    // Starts without waiting and hands back the running program, which the
    // caller owns; nullptr when the program cannot be started.
    virtual std::unique_ptr<OwnedProgram> startOwned(const QString &program, const QStringList &arguments,
                                                     ProgramOutput output = ProgramOutput::Forwarded) = 0;
    // Opens a document or address with the desktop's handler (shell "open").
    // A path (Windows or native, found as PathHelper::resolve finds it) must exist.
    virtual bool openWithDesktop(const QString &pathOrUrl) = 0;
    // Finds an executable: a name holding a separator is a path, returned
    // (resolved) when that file exists; a bare name is looked up on PATH.
    // Empty when none.
    virtual QString findProgram(const QString &name) const = 0;

    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): the real launcher.
    static ProcessLauncher &fallback();
};

class QtProcessLauncher final : public ProcessLauncher
{
public:
    bool start(const QString &program, const QStringList &arguments, const QString &workingFolder = {},
               Ended ended = {}) override;
    int startAndWait(const QString &program, const QStringList &arguments, int timeoutMs,
                     const QString &workingFolder) override;
    std::unique_ptr<OwnedProgram> startOwned(const QString &program, const QStringList &arguments,
                                             ProgramOutput output = ProgramOutput::Forwarded) override;
    bool openWithDesktop(const QString &pathOrUrl) override;
    QString findProgram(const QString &name) const override;
};

// Installs a launcher for the lifetime of the object (tests).
class ScopedProcessLauncher
{
public:
    explicit ScopedProcessLauncher(ProcessLauncher *launcher) { ProcessLauncher::setInstance(launcher); }
    ~ScopedProcessLauncher() { ProcessLauncher::setInstance(nullptr); }
    ScopedProcessLauncher(const ScopedProcessLauncher &) = delete;
    ScopedProcessLauncher &operator=(const ScopedProcessLauncher &) = delete;
};

} // namespace platform
