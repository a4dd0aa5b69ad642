#include "runner/engine/RunnerStartup.h"
#include "runner/shell/RunnerProgram.h"

#include <QApplication>
#include <QTimer>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;
using namespace runner::shell;

int main(int argc, char *argv[])
{
    // Web panes on item windows share one OpenGL context with Qt WebEngine.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvanta"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_PROJECT_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));

    RunnerProgram program;
    // The run starts inside the event loop: a command-line run can end (and
    // ask the program to end) before its first item, or while a window waits
    // for its first frame, and a request to leave a loop that is not yet
    // running would be lost, leaving the process without a window for ever.
    QTimer::singleShot(0, &app, [] { RunnerStartup::Run(QCoreApplication::arguments()); });
    return QApplication::exec();
}
