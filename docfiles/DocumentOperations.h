#pragma once

#include "docfiles/DocumentKind.h"

#include <QString>

namespace docfiles {

class DocumentHost;
class WorkingFolder;

// Opening documents into working copies and saving them back: the editor
// never edits a user's file in place. One object per editor run; the main
// window and the document windows reach it through their context.
class DocumentOperations
{
public:
    enum class SaveResult { Saved, Cancelled, Failed };

    // What a file at a document path holds, as far as opening it goes.
    struct FileCheck
    {
        enum class State { Missing, NotADatabase, NoDocumentTable, Readable, Damaged } state = State::Missing;
        float version = 0; // the first info row's Version; 0 when it cannot be read
        QString damage;    // Damaged: the database's error number and text
    };

    DocumentOperations(DocumentHost &host, WorkingFolder &workingFolder);

    // Opens an existing file (isNew false; an empty path asks with the Open
    // dialog) or starts a new document of the given kind. Returns the new
    // record's number, or 0 when nothing was opened.
    int OpenDocument(DocumentKind &kind, bool &isNew, QString &path, QString &title);

    // Saves the given document over its file (a never-saved one through
    // Save As). Unconfirmed saves ask "Replace existing file?" first.
    SaveResult SaveDocument(int documentNumber, bool confirmed);
    SaveResult SaveDocumentAs(int documentNumber);

    // The outcome of the last save, read by a document window's close question.
    bool saveSucceeded() const { return m_saveSucceeded; }
    void setSaveSucceeded(bool succeeded) { m_saveSucceeded = succeeded; }

    static bool DocumentFileExists(const QString &path);
    // The layout version stored in the file, 0 when none can be read. Warns
    // about a read-only file first (the open goes on).
    static float GetFileVersion(const QString &path, DocumentKind kind);
    static FileCheck checkFile(const QString &path, DocumentKind kind);

    static bool isCurrentVersion(float version);

private:
    bool saveTo(const QString &workingPath, const QString &target, QString &error, bool &finalCopyFailed);
    void reportSaveFailure(const QString &title, const QString &error, bool finalCopyFailed);

    DocumentHost &m_host;
    WorkingFolder &m_workingFolder;
    bool m_saveSucceeded = true;
};

} // namespace docfiles
