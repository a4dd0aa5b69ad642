#pragma once

#include "docfiles/DocumentKind.h"

#include <QString>

namespace docfiles {

// Creation of empty documents in the current layout (DocumentSchema).
// Every failure reaches the caller as an exception (platform::DatabaseError
// for the database, std::out_of_range for a number outside DocumentTable);
// nothing is shown. An existing file is never overwritten.
class FileOperations
{
public:
    // Create the working copy of document documentNumber (its WorkingPath),
    // keeping the database in its WorkingDatabase while it is built. addRow
    // exactly 1 adds one Table1 row of defaults; any other value leaves Table1
    // empty. The info row is written in every case.
    static void CreateExperimentFile(int documentNumber, int addRow);
    static void CreateQuestionnaireFile(int documentNumber, int addRow);

    // The same for any path, outside the document table (sample documents,
    // tests). kind is Experiment or Questionnaire.
    static void CreateDocumentFile(const QString &path, DocumentKind kind, int addRow);
};

} // namespace docfiles
