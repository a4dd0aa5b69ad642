#include "platform/ui/QtDialogService.h"
#include "utilities/probeserver/TamblorService.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdio>

// Started by the session bus when a client asks for the service; it shows no
// window of its own until a probe waits for its answer.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamblor"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_PROJECT_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::QtDialogService dialogs;
    platform::ScopedDialogService installDialogs(&dialogs);
    tamblor::TamblorFactory factory;
    QString error;
    if (!factory.registerOn(QDBusConnection::sessionBus(), &error)) {
        std::fprintf(stderr, "Tamblor: %s\n", qPrintable(error));
        return 1;
    }
    return QApplication::exec();
}
