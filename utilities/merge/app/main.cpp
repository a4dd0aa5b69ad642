#include "platform/ui/QtDialogService.h"
#include "utilities/merge/Form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(conflura::Form1::Title));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_PROJECT_VERSION));
    platform::QtDialogService dialogs;
    platform::ScopedDialogService installDialogs(&dialogs);
    conflura::Form1 window;
    window.Load();
    window.show();
    return QApplication::exec();
}
