// Times a 2,000-item questionnaire in a document window: from the open
// request to the grid shown, a full Sort plus Renum, and one typed edit.
#include "docfiles/DocumentTable.h"
#include "docfiles/FileOperations.h"
#include "editor/documents/DocumentGridModel.h"
#include "editor/documents/frmDocument.h"
#include "editor/documents/frmDocumentFactory.h"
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
    platform::PathHelper::setProgramFolder(QDir(root.path()).filePath(QStringLiteral("bin")));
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
        for (int i = 0; i < items; ++i)
            db.addRow(QStringLiteral("Table1"),
                      {{QStringLiteral("QuestionNumber"), (i * 7919) % items + 1},
                       {QStringLiteral("VariableName"), QStringLiteral("v%1").arg(i)},
                       {QStringLiteral("QuestionType"), QStringLiteral("Scale Response")},
                       {QStringLiteral("QuestionWording"), QStringLiteral("Item %1").arg(i)}});
        db.commit();
    }

    editor::EditorContext context;
    editor::frmDocumentFactory windows;
    context.editorFolder = editorFolder;
    context.windowFactory = &windows;
    context.catalogue.LoadCatalogue(QDir(editorFolder).filePath(QStringLiteral("Settings.mdb")));
    context.help.FillHelpTopics();
    editor::frmMain main(context, QDir(root.path()).filePath(QStringLiteral("link")));
    main.Form_Load(QString());
    main.show();

    QElapsedTimer timer;
    timer.start();
    main.openCommandLine(path);
    auto *window = qobject_cast<editor::frmDocument *>(main.activeDocumentWindow());
    QApplication::processEvents();
    const qint64 openMs = timer.elapsed();
    if (!window || window->DataRowCnt() != items) {
        std::fprintf(stderr, "the document did not open with %d rows\n", items);
        return 1;
    }

    timer.restart();
    window->Bar1_ButtonDown(QStringLiteral("Sort"), QStringLiteral("1"));
    window->Bar1_ButtonDown(QStringLiteral("Renum"), QStringLiteral("1"));
    QApplication::processEvents();
    const qint64 sortMs = timer.elapsed();

    timer.restart();
    window->SetText(3, items / 2, QStringLiteral("edited"));
    window->writeBackMarkedRows();
    const qint64 editMs = timer.elapsed();

    std::printf("items %d: open to grid shown %lld ms, Sort + Renum %lld ms, one edit written back "
                "%lld ms\n",
                items, static_cast<long long>(openMs), static_cast<long long>(sortMs), static_cast<long long>(editMs));
    for (int i = 0; i < 10; ++i)
        dialogs.queueAnswer(platform::Msg::No);
    return 0;
}
