#pragma once

#include "docfiles/DocumentKind.h"

#include <QStringList>
#include <QVariant>

namespace docfiles {

class DocumentHost;

// Converts a document of an older layout into a fresh working copy of the
// current one, row by row and field by field by name. The older file is only
// read; Save replaces it later.
class DocumentConversion
{
public:
    // The working copy (already created empty at the record's WorkingPath) is
    // filled from the record's Path. A file that cannot be opened, or that has
    // no Table1, raises platform::DatabaseError before anything is copied.
    static void ConvertExperimentFile(int documentNumber, DocumentHost &host);
    static void ConvertQuestionnaireFile(int documentNumber, DocumentHost &host);

    // Every field of the kind's Table1 but ID, in copy order.
    static QStringList fieldList(DocumentKind kind);

private:
    static void convert(int documentNumber, DocumentKind kind, DocumentHost &host);
};

} // namespace docfiles
