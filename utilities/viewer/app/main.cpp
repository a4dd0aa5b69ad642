#include "platform/ui/QtDialogService.h"
#include "utilities/viewer/frmMDI.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glissard"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_PROJECT_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));
    platform::QtDialogService dialogs;
    platform::ScopedDialogService installDialogs(&dialogs);
    glissard::frmMDI window;
    window.show();
    return QApplication::exec();
}
