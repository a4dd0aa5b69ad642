#include "utilities/viewer/frmMDI.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glissard"));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));
    frmMDI window;
    window.show();
    return QApplication::exec();
}
