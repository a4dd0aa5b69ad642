#include "editor/documents/frmDocumentFactory.h"
#include "editor/printing/Print2.h"
#include "editor/shell/MainModule.h"
#include "platform/ui/QtDialogService.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvanta Experiment Editor"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_PROJECT_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Sorvanta Experiment Editor"));
    platform::QtDialogService dialogs;
    platform::ScopedDialogService installDialogs(&dialogs);

    editor::frmDocumentFactory windows;
    editor::Print2 printing;
    editor::MainModule::Options options;
    options.commandLine = editor::MainModule::commandLineOf(QApplication::arguments());
    options.windowFactory = &windows;
    options.printing = &printing;
    editor::MainModule module(options);
    if (!module.Main())
        return module.exitCode();
    return QApplication::exec();
}
