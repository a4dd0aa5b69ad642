#pragma once

#include "docfiles/DocumentKind.h"
#include "platform/Database.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>

namespace docfiles {

// One document the editor has opened or started in this run: its file, its
// working copy and its window. Fields in the order the editor has always
// kept them.
struct DocumentRecord
{
    int Number = 0;     // index in DocumentTable; the document window's Tag holds its decimal text
    int CurrentRow = 0; // 1-based grid row handed to the detail editors; 0 until the window sets it
    QString Caption;    // Title + " -- " + Path, or "Untitled Experiment" / "Untitled Questionnaire"
    // The document window (null once it is gone); the editor's windows cast it
    // back, so that the document layer needs no window library.
    QPointer<QObject> Window;
    // The older file's database while it is converted.
    std::shared_ptr<platform::Database> SourceDatabase;
    QString Path;   // the document file; "" for a document without a file yet
    QString Title;  // file name without folder, or the untitled caption
    QString Folder; // folder of Path with its final separator; "" for a new document
    // The working copy's database while it is created or converted; left
    // holding the closed database afterwards.
    std::shared_ptr<platform::Database> WorkingDatabase;
    QString WorkingPath; // the working copy in the editor's temp folder
    DocumentKind Kind = DocumentKind::Questionnaire;
    bool IsNew = false; // never written to a file of its own
    bool Modified = false;
    // Element c - 1 is grid column c: -1 shown, 0 hidden.
    QVector<qint16> ColumnVisible;
};

} // namespace docfiles
