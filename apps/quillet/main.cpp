#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream(stdout) << QStringLiteral("This program is still being built.\n");
    return 0;
}
