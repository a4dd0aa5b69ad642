#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Starts outside programs with an argument list, never through a shell.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;

    // Starts without waiting. Returns false when the program cannot be started.
    virtual bool start(const QString &program, const QStringList &arguments,
                       const QString &workingFolder = {}) = 0;
    // Starts and waits until the program ends (timeoutMs < 0: no limit).
    // Returns the exit code, or -1 when it could not be started or did not end in time.
    virtual int startAndWait(const QString &program, const QStringList &arguments,
                             int timeoutMs = -1, const QString &workingFolder = {}) = 0;
    // Opens a document or address with the desktop's handler (shell "open").
    virtual bool openWithDesktop(const QString &pathOrUrl) = 0;
    // Finds an executable: an existing path as given, else on PATH. Empty when none.
    virtual QString findProgram(const QString &name) const = 0;

    static ProcessLauncher &instance();
    static void setInstance(ProcessLauncher *launcher); // nullptr restores the real launcher
};

class QtProcessLauncher final : public ProcessLauncher
{
public:
    bool start(const QString &program, const QStringList &arguments, const QString &workingFolder) override;
    int startAndWait(const QString &program, const QStringList &arguments, int timeoutMs,
                     const QString &workingFolder) override;
    bool openWithDesktop(const QString &pathOrUrl) override;
    QString findProgram(const QString &name) const override;
};

// Records every start; programs named in `missing` fail to start.
class FakeProcessLauncher final : public ProcessLauncher
{
public:
    struct Started
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
        bool waited = false;
    };

    bool start(const QString &program, const QStringList &arguments, const QString &workingFolder) override;
    int startAndWait(const QString &program, const QStringList &arguments, int timeoutMs,
                     const QString &workingFolder) override;
    bool openWithDesktop(const QString &pathOrUrl) override;
    QString findProgram(const QString &name) const override;

    QStringList missing;      // programs that cannot be started / found
    int exitCode = 0;
    QList<Started> started;
    QStringList opened;       // openWithDesktop arguments
};

} // namespace platform
