#include "platform/ParallelPorts.h"
#include "platform/ui/QtDialogService.h"
#include "utilities/portcheck/Form1.h"
#include "utilities/portcheck/frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Strobix"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_PROJECT_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));
    platform::QtDialogService dialogs;
    platform::ScopedDialogService installDialogs(&dialogs);
    strobix::Form1 start;
    start.show();
    strobix::frmMain test(platform::ParallelPorts::instance());
    test.Load();
    test.show();
    return QApplication::exec();
}
