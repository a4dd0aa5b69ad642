#include "platform/Joystick.h"
#include "platform/ui/QtDialogService.h"
#include "utilities/calibratejoystick/fOnLine.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trimvale"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_PROJECT_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));
    platform::QtDialogService dialogs;
    platform::ScopedDialogService installDialogs(&dialogs);

    trimvale::fOnLine window(QCoreApplication::applicationDirPath(), [] { return platform::Joystick::readX(0); });
    if (!window.Load(platform::Joystick::detect(0)))
        return 1;
    window.show();
    const int status = QApplication::exec();
    platform::Joystick::release();
    return status;
}
