#pragma once

#include "docfiles/FileCategoryRecord.h"

#include <QList>
#include <QString>

namespace docfiles {

class DocumentHost;

// The open dialog for a file column of a document, filtered by the file
// categories of the editor's catalogue.
class MediaFilePicker
{
public:
    // Shows the dialog and returns the chosen file, full or relative to the
    // document's folder as the main window's path options say; empty when
    // cancelled or when the category is unknown (then category is emptied too).
    static QString BrowseForMediaFile(QString &category, int documentNumber, DocumentHost &host);

    // The dialog's filter ("Name (*.a; *.b)|*.a;*.b|All Files (*.*)|*.*");
    // empty when the category is not in the catalogue.
    static QString filterFor(const QString &category, const QList<FileCategoryRecord> &catalogue);
    // The result for a chosen file under the two path options.
    static QString resultPath(const QString &chosen, const QString &documentFolder, bool fullPaths, bool relativePaths);

private:
    static QString entryText(const FileCategoryRecord &category);
};

} // namespace docfiles
