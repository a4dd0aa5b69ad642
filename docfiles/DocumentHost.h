#pragma once

#include "docfiles/FileCategoryRecord.h"

#include <QList>
#include <QString>

namespace docfiles {

// What the document store needs of the editor's main window: its status
// panel and status timer, its file dialog's folder, its path options, the
// file-category catalogue and the creation of document windows. The main
// window implements it; tests use a small fake.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    virtual void setStatusText(const QString &text) = 0;  // status panel 1
    virtual void setStatusTimerEnabled(bool enabled) = 0; // the 100 ms caption timer

    virtual QString dialogFolder() const = 0; // where the file dialogs start
    virtual void setDialogFolder(const QString &folder) = 0;

    virtual bool useFullPaths() const = 0;     // "Use Full Path Names" checked
    virtual bool useRelativePaths() const = 0; // "Use Relative Paths" checked

    virtual const QList<FileCategoryRecord> &fileCategories() const = 0;

    // Creates, stores in the record and shows the document window of a record.
    virtual void createDocumentWindow(int documentNumber) = 0;
    virtual void setDocumentWindowCaption(int documentNumber, const QString &caption) = 0;
};

} // namespace docfiles
