#pragma once

#include "platform/Recordset.h"

#include <QString>

namespace runner::engine {

// The two selections the experiment reader makes from an experiment's
// Table1. A document file answers them in SQL. An experiment given as an
// Excel workbook (a path ending, in any letter case, in ".xls") is read
// whole from its sheet "table1" (else its first sheet) and the same
// selections are made over its rows here, with SQLite's rules as they apply
// to the document's columns: empty cells before numbers before texts, texts
// in the documents' collation, rows that compare equal in sheet order;
// Condition and File compared as texts (a number as its shortest text),
// Position as a number (a text holding a number literal counts as that
// number). Every failure throws (DatabaseError, RoutineError).
class ExperimentTable
{
public:
    static bool isWorkbook(const QString &path);

    // "Select * from table1 order by file".
    static platform::Recordset rowsByFile(const QString &path);

    // "Select * from table1 where trim(lcase(Condition)) = key order by
    // condition, position"; key is compared as it stands.
    static platform::Recordset conditionRows(const QString &path, const QString &key);
};

} // namespace runner::engine
