#include "utilities/viewer/frmMDI.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glissard"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_PROJECT_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));
    glissard::frmMDI window;
    window.show();
    return QApplication::exec();
}
