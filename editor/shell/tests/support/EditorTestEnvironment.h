#pragma once

#include "editor/shell/EditorContext.h"
#include "platform/DialogService.h"
#include "platform/ProcessLauncher.h"
#include "platform/testing/FakeProcessLauncher.h"
#include "platform/testing/ScriptedDialogService.h"
#include "support/StandInDocumentWindow.h"

#include <QString>
#include <QStringList>

#include <QTemporaryDir>
#include <initializer_list>

#include <memory>

namespace editor {
class frmMain;
}

// A throw-away editor installation for one test: a program folder with
// "experiment editor/temp" and the built catalogue, the settings store and
// the user's data folder inside it, scripted dialogs and a fake launcher.
class EditorTestEnvironment
{
public:
    EditorTestEnvironment();
    ~EditorTestEnvironment();

    QString root() const { return m_root.path(); }
    QString programFolder() const;
    QString editorFolder() const;
    QString tempFolder() const; // the installed "temp"
    QString documents() const;  // a folder for the test's documents
    QString dataHome() const;
    QString linkName() const; // a single-instance socket of this test only

    platform::ScriptedDialogService dialogs;
    platform::FakeProcessLauncher launcher;
    editor::EditorContext context;
    editor::StandInDocumentWindowFactory windows;

    // A main window on this installation, loaded with the command line.
    std::unique_ptr<editor::frmMain> makeMainWindow(const QString &commandLine = {}, bool *loaded = nullptr);

    // A current document of the kind with the given number of default rows.
    QString createDocument(const QString &fileName, int rows = 1);

private:
    QTemporaryDir m_root;
};

// A list of texts from plain literals (the build forbids implicit conversions).
inline QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}
