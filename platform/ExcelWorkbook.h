#pragma once

#include "platform/DatabaseError.h"
#include "platform/Recordset.h"

#include <QString>

namespace platform {

// Reading one worksheet of an Excel workbook (".xls", Excel 5.0 to 2003)
// as a table, the way the original database engine's Excel driver offered
// it: the first row holds the field names, every following row is one
// record. Numbers come back as numbers (int or double), text as text, dates
// and times as QDate / QDateTime / QTime, empty cells as null values. Rows
// whose cells are all empty are no records, and columns to the right of the
// last cell that holds anything are no fields (Excel's used range often
// reaches further than anything typed); a header cell left empty names its
// field F and the column's number (F1, F2, ...).
class ExcelWorkbook
{
public:
    // The worksheet named `table` without regard to case, or the first
    // worksheet when none is. Throws DatabaseError: FileNotFound (3024) for a
    // missing file; TableNotFound (3078) for a workbook without worksheets;
    // 3031 for a password-protected workbook; 3274 ("External table is not
    // in the expected format.") for a file that is no readable workbook.
    // Throws std::bad_alloc when the library runs out of memory.
    static Recordset readTable(const QString &path, const QString &table);
};

} // namespace platform
