#include "platform/testing/FakeProcessLauncher.h"

#include "platform/PathHelper.h"
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

bool namesProgram(const QStringList &programs, const QString &program)
{
    return programs.contains(program) || programs.contains(QFileInfo(program).fileName());
}

} // namespace

bool FakeProcessLauncher::start(const QString &program, const QStringList &arguments,
                                const QString &workingFolder, Ended ended)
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
