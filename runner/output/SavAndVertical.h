#pragma once

#include "runner/output/DataSession.h"
#include "runner/output/SpssDioInterface.h"
#include "runner/output/VariableEntry.h"

namespace runner::output {

namespace datafiles {
class WriteFailures;
}

// The session as one SPSS case: six session variables, then one variable per
// value column and one per response-time column of the list. Names longer
// than 8 characters or not beginning with a letter become "v" and a
// four-digit number; the full name is the label.
SpssVariableList SpssCase(const DataSession &session, const VariableList &list);

// Appends that case to the ".sav" at savPath and, when the by-variable folder
// holds "vertical.mdb", one row per list entry to its table "vertical".
// Failures leave the affected step without effect; a ".sav" that could not
// be written is added to failures. A Cancel in the SPSS retry box leaves out
// the SPSS file only.
SpssAppendResult WriteSavAndVertical(const DataSession &session, const VariableList &list, const QString &savPath,
                                     datafiles::WriteFailures &failures);

// The long-format rows alone; returns the number of rows written.
int AppendVerticalRows(const DataSession &session, const VariableList &list);

} // namespace runner::output
