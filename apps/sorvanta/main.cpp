#include "runner/engine/RunnerStartup.h"
#include "runner/items/choice/ChoiceWindows.h"
#include "runner/output/SessionDataOutput.h"
#include "runner/shell/EngineSessionLauncher.h"
#include "runner/shell/RunnerShell.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Web panes on item windows share one OpenGL context with Qt WebEngine.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvanta"));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));

    // The item windows this build has; the sequencers report any other kind.
    ChoiceWindows::Register();
    output::SessionDataOutput dataOutput;
    RunnerShell shell;
    SessionShell::setInstance(&shell);
    EngineSessionLauncher launcher;
    SessionLauncher::setInstance(&launcher);

    RunnerStartup::Run(QCoreApplication::arguments());
    const int result = QApplication::exec();

    SessionLauncher::setInstance(nullptr);
    SessionShell::setInstance(nullptr);
    return result;
}
