#include "platform/ui/QtDialogService.h"
#include "utilities/micmeter/Form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tonnary"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_PROJECT_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));
    platform::QtDialogService dialogs;
    platform::ScopedDialogService installDialogs(&dialogs);
    tonnary::Form1 window;
    window.Load();
    window.show();
    return QApplication::exec();
}
