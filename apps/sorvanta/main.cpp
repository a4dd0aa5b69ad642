#include "runner/engine/RunnerStartup.h"
#include "runner/shell/RunnerProgram.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Web panes on item windows share one OpenGL context with Qt WebEngine.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvanta"));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));

    RunnerProgram program;
    RunnerStartup::Run(QCoreApplication::arguments());
    return QApplication::exec();
}
