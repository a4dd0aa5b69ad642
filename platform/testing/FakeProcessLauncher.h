#pragma once

#include "platform/ProcessLauncher.h"

#include <QList>

namespace platform {

// Records every start, also those that fail; programs named in `missing`
// (by path or by file name) fail to start and are not found, and paths named
// there fail to open.
class FakeProcessLauncher final : public ProcessLauncher
{
public:
    struct Started
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
        bool waited = false;
        Ended ended; // what start() was given, for a test to end the program
    };

    bool start(const QString &program, const QStringList &arguments, const QString &workingFolder = {},
               Ended ended = {}) override;
    int startAndWait(const QString &program, const QStringList &arguments, int timeoutMs,
                     const QString &workingFolder) override;
    // The handle runs until the test calls its Started::ended or the caller
    // stops it (counted in `stopped`); it reads `output`.
    std::unique_ptr<OwnedProgram> startOwned(const QString &program, const QStringList &arguments,
                                             ProgramOutput output = ProgramOutput::Forwarded) override;
    bool openWithDesktop(const QString &pathOrUrl) override;
    QString findProgram(const QString &name) const override;

    QStringList missing; // programs that cannot be started / found
    int exitCode = 0;
    QList<Started> started;
    QStringList opened; // openWithDesktop arguments
    QByteArray output;  // what an owned program reads as its output
    int stopped = 0;    // owned programs stopped by their caller
};

} // namespace platform
