#pragma once

#include "docfiles/DocumentKind.h"
#include "editor/documents/frmDocumentFactory.h"
#include "editor/shell/EditorContext.h"
#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/ProcessLauncher.h"
#include "platform/testing/FakeProcessLauncher.h"
#include "platform/testing/ScriptedDialogService.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

class QModelIndex;

namespace editor {
class frmDocument;
class frmMain;
} // namespace editor

// A throw-away editor installation with the built catalogue, scripted
// dialogs, a fake launcher and a main window that creates grid document
// windows.
class DocumentTestEnvironment
{
public:
    DocumentTestEnvironment();
    ~DocumentTestEnvironment();

    QString editorFolder() const;
    QString documents() const;

    platform::ScriptedDialogService dialogs;
    platform::FakeProcessLauncher launcher;
    editor::EditorContext context;
    editor::frmDocumentFactory windows;
    std::unique_ptr<editor::frmMain> main;

    // A document file of the kind with the given Table1 rows (fields by name,
    // the others at their defaults).
    QString createDocument(const QString &fileName, const QList<QVariantMap> &rows);
    // Opens a file (or starts a new document of the kind) and returns its window.
    editor::frmDocument *open(const QString &path);
    editor::frmDocument *openNew(docfiles::DocumentKind kind);

    // Typing into grid cell (column, row) as a user does: the cell becomes
    // current, the text is typed into its editor and Enter commits it
    // unless `commit` is false (the editor then stays open).
    static void typeInto(editor::frmDocument *window, int column, int row, const QString &text, bool commit = true);
    static QModelIndex cell(editor::frmDocument *window, int column, int row);
    // Column `column` of every Table1 row, in the document's own order.
    static QStringList column(const QString &path, const QString &field, const QString &order);

private:
    QTemporaryDir m_root;
};

// Runs `step` on the next modal dialog as soon as it is shown.
void whenModal(std::function<void(QWidget *)> step);

// The texts of grid column `column`, row 1 to the last data row.
QStringList gridColumn(editor::frmDocument *window, int column);
// A QStringList from literals, for comparing against grid and dialog texts.
QStringList list(std::initializer_list<const char *> items);
