// How long the experimenter waits at the runner's two doors, on the run the
// README starts (the runner given the bundled sample experiment):
//   1. process start to the main window shown (the codes dialog over it);
//   2. the codes dialog's OK (Enter) to the first item window shown.
// The parent times each start from the moment it launches a fresh runner
// process (this executable in its child role, wired as the real program is,
// headless); the child times its own codes-to-item step and reports it.
// Prints the figures and whether the targets are met.
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SessionState.h"
#include "runner/shell/RunnerProgram.h"
#include "runner/shell/fBlue.h"
#include "runner/shell/fCodes.h"
#include "support/ShellTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;
using namespace runner::shell;

namespace {

constexpr int Runs = 7;
constexpr double StartTargetMs = 300;
constexpr double FirstItemTargetMs = 100;
const char ChildRole[] = "--child";

bool waitFor(const auto &condition, int timeoutMs)
{
    QElapsedTimer limit;
    limit.start();
    while (!condition()) {
        if (limit.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// The runner as apps/sorvanta wires it, on a throw-away program folder and
// settings store; prints "shown" once the main window is up, then presses
// Enter in the codes dialog and prints the time to the first item window.
int runChild(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 5)
        return 2;
    platform::PathHelper::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    platform::SettingsStore::setRoot(QString::fromLocal8Bit(argv[3]));
    const QString experiment = QString::fromLocal8Bit(argv[4]);
    // Any box the run raises is answered at once instead of waiting for a person.
    platform::ScriptedDialogService dialogs;
    platform::DialogService::setInstance(&dialogs);

    RunnerProgram program;
    RunnerShell &shell = program.shell();
    RunnerStartup::Run({QCoreApplication::applicationFilePath(), experiment});

    const auto shown = [&] {
        const fBlue *main = shell.mainWindow();
        return main && main->isVisible() && main->CodesDialog() && main->CodesDialog()->isVisible();
    };
    if (!waitFor(shown, 10000)) {
        std::printf("error main window not shown\n");
        std::fflush(stdout);
        std::_Exit(1);
    }
    std::printf("shown\n");
    std::fflush(stdout);

    auto *condition = shell.mainWindow()->CodesDialog()->findChild<QLineEdit *>(QStringLiteral("TextCondition"));
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(condition, Qt::Key_Return);
    const bool itemShown = waitFor(
        [] {
            const auto *item = qobject_cast<const QWidget *>(Session().CurrentItemForm.data());
            return item && item->isVisible();
        },
        10000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!itemShown)
        std::printf("error no item window shown\n");
    else
        std::printf("item %.3f %s\n", ms, qPrintable(Session().CurrentItemForm->objectName()));
    std::fflush(stdout);
    // The session is left where it stands: nothing of it is to be kept.
    std::_Exit(itemShown ? 0 : 1);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int runParent(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    shelltest::ProgramFolder program; // the installed tree, copied
    QTemporaryDir settings;
    QTemporaryDir study;
    const QDir sample(QStringLiteral(SUITE_OUTPUT_DIR "/examples/sample"));
    if (!sample.exists(QStringLiteral("sample.exp"))) {
        std::printf("the sample experiment is missing from %s\n", SUITE_OUTPUT_DIR);
        return 1;
    }
    const QString experiment = QDir(study.path()).filePath(QStringLiteral("sample.exp"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    std::vector<double> starts;
    std::vector<double> firstItems;
    QString firstWindow;
    for (int run = 0; run < Runs; ++run) {
        QDir(study.path()).removeRecursively();
        QDir().mkpath(study.path());
        for (const QString &name : sample.entryList(QDir::Files))
            QFile::copy(sample.filePath(name), QDir(study.path()).filePath(name));

        QProcess child;
        child.setProcessEnvironment(env);
        child.setStandardErrorFile(QProcess::nullDevice()); // the runner's own warnings are no figures
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(),
                    {QLatin1String(ChildRole), program.path(), settings.path(), experiment});
        QByteArray line;
        while (!line.endsWith('\n') && child.waitForReadyRead(10000))
            line += child.readLine();
        const double started = double(timer.nsecsElapsed()) / 1e6;
        if (line.trimmed() != "shown") {
            std::printf("run %d: the runner did not show its main window (%s)\n", run + 1, line.trimmed().constData());
            child.kill();
            child.waitForFinished();
            return 1;
        }
        child.waitForFinished(15000);
        const QList<QByteArray> item = child.readAll().trimmed().split(' ');
        if (item.value(0) != "item") {
            std::printf("run %d: no first item after the codes (%s)\n", run + 1, item.join(' ').constData());
            return 1;
        }
        starts.push_back(started);
        firstItems.push_back(item.value(1).toDouble());
        firstWindow = QString::fromLatin1(item.value(2));
    }

    const double start = median(starts);
    const double firstItem = median(firstItems);
    std::printf("runner start, process start to main window shown: median %.1f ms, slowest %.1f ms over %d runs "
                "(target below %.0f ms)\n",
                start, *std::max_element(starts.begin(), starts.end()), Runs, StartTargetMs);
    std::printf("codes dialog OK to first item window (%s) shown: median %.1f ms, slowest %.1f ms "
                "(target below %.0f ms)\n",
                qPrintable(firstWindow), firstItem, *std::max_element(firstItems.begin(), firstItems.end()),
                FirstItemTargetMs);
    const bool met = start < StartTargetMs && firstItem < FirstItemTargetMs;
    std::printf("targets %s\n", met ? "met" : "NOT met");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], ChildRole) == 0)
        return runChild(argc, argv);
    return runParent(argc, argv);
}
