#pragma once

#include "docfiles/DocumentKind.h"
#include "platform/Database.h"

namespace docfiles {

// The layout of the experiment (".exp") and questionnaire (".que") files, the
// contract between the editor that writes them and the runner that reads
// them: two tables per file, every field in its fixed order (the editor's
// grid addresses columns by position) with its type and default.
class DocumentSchema
{
public:
    // The layout version, compared in single precision.
    static constexpr float Version = 4.2f;

    // "Table1" of an experiment: ID, Position, Condition, File, BackImage,
    // BackSound, BackVideo, Parameters, WGR, BGR.
    static platform::TableDef ExperimentRow();
    // "Table1" of a questionnaire: 54 fields, ID ... GoBack.
    static platform::TableDef QuestionnaireRow();
    // "ExperimentInfo" or "QuestionnaireInfo": ID, Name, Comments, Version.
    static platform::TableDef DocumentInfoRow(DocumentKind kind);

    static platform::TableDef rowTable(DocumentKind kind); // ExperimentRow or QuestionnaireRow
    static platform::TableDef infoTable(DocumentKind kind) { return DocumentInfoRow(kind); }

    static QString rowTableName();                   // "Table1"
    static QString infoTableName(DocumentKind kind); // "ExperimentInfo" or "QuestionnaireInfo"
};

} // namespace docfiles
