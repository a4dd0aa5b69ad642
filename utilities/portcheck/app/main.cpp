#include "platform/ParallelPorts.h"
#include "utilities/portcheck/Form1.h"
#include "utilities/portcheck/frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Strobix"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_PROJECT_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));
    strobix::Form1 start;
    start.show();
    strobix::frmMain test(platform::ParallelPorts::instance());
    test.Load();
    test.show();
    return QApplication::exec();
}
