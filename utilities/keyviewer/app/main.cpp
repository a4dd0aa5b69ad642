#include "utilities/keyviewer/Form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scanlet"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_PROJECT_VERSION));
    scanlet::Form1 window;
    window.show();
    return QApplication::exec();
}
