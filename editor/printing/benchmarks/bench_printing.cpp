// Times a 2,000-item questionnaire printed to a PDF file with the grid's
// opening print settings, and its print preview from the call to the
// first page on screen.
#include "docfiles/FileOperations.h"
#include "editor/documents/frmDocument.h"
#include "editor/documents/frmDocumentFactory.h"
#include "editor/printing/GridPrintJob.h"
#include "editor/printing/Print2.h"
#include "editor/printing/frmPrintPreview.h"
#include "editor/shell/EditorContext.h"
#include "editor/shell/frmMain.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FakeProcessLauncher.h"
#include "platform/testing/ScriptedDialogService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int items = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;

    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("bin/experiment editor/temp"));
    const QString editorFolder = QDir(root.path()).filePath(QStringLiteral("bin/experiment editor"));
    QFile::copy(QStringLiteral(SUITE_OUTPUT_DIR "/experiment editor/Settings.mdb"),
                QDir(editorFolder).filePath(QStringLiteral("Settings.mdb")));
    platform::PathHelper::setProgramFolder(QStringLiteral(SUITE_OUTPUT_DIR));
    platform::SettingsStore::setRoot(QDir(root.path()).filePath(QStringLiteral("config")));
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scopedDialogs(&dialogs);
    platform::FakeProcessLauncher launcher;
    platform::ScopedProcessLauncher scopedLauncher(&launcher);

    const QString path = QDir(root.path()).filePath(QStringLiteral("big.que"));
    docfiles::FileOperations::CreateDocumentFile(path, docfiles::DocumentKind::Questionnaire, 0);
    {
        platform::Database db = platform::Database::open(path);
        db.beginTransaction();
        for (int i = 1; i <= items; ++i)
            db.addRow(QStringLiteral("Table1"), {{QStringLiteral("QuestionNumber"), i},
                                                 {QStringLiteral("VariableName"), QStringLiteral("v%1").arg(i)},
                                                 {QStringLiteral("QuestionType"), QStringLiteral("Scale Response")},
                                                 {QStringLiteral("QuestionWording"),
                                                  QStringLiteral("How much do you agree with item %1?").arg(i)}});
        db.commit();
    }

    editor::EditorContext context;
    editor::frmDocumentFactory windows;
    editor::Print2 printing;
    context.editorFolder = editorFolder;
    context.windowFactory = &windows;
    context.printing = &printing;
    context.catalogue.LoadCatalogue(QDir(editorFolder).filePath(QStringLiteral("Settings.mdb")));
    context.help.FillHelpTopics();
    editor::frmMain main(context, QDir(root.path()).filePath(QStringLiteral("link")));
    main.Form_Load(QString());
    main.show();
    main.openCommandLine(path);
    auto *window = qobject_cast<editor::frmDocument *>(main.activeDocumentWindow());
    QApplication::processEvents();
    if (!window || window->DataRowCnt() != items || !printing.setTargetFromActive(main)) {
        std::fprintf(stderr, "the document did not open with %d rows\n", items);
        return 1;
    }

    const QString pdf =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir(root.path()).filePath(QStringLiteral("big.pdf"));
    QPrinter &printer = printing.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QElapsedTimer timer;
    timer.start();
    const bool printed = editor::GridPrintJob::print(*window, printer);
    const qint64 printMs = timer.elapsed();
    if (!printed) {
        std::fprintf(stderr, "printing failed\n");
        return 1;
    }

    timer.restart();
    editor::frmPrintPreview preview(printing, *window, &main);
    preview.show();
    QApplication::processEvents();
    const qint64 previewMs = timer.elapsed();
    const int pages = preview.printedPages();

    std::printf("items %d: printed %d pages to PDF in %lld ms (%lld KB); preview to first page %lld ms\n", items, pages,
                static_cast<long long>(printMs), static_cast<long long>(QFile(pdf).size() / 1024),
                static_cast<long long>(previewMs));
    for (int i = 0; i < 10; ++i)
        dialogs.queueAnswer(platform::Msg::No);
    return 0;
}
