#pragma once

#include "runner/output/DataSession.h"
#include "runner/output/VariableEntry.h"

namespace runner::output {

namespace datafiles {
class WriteFailures;
}

// Every column of the layout as one entry (layout order), then sorted by
// name with the system's exchange sort (ordinal comparison).
VariableList ColumnEntries(const DataSession &session);
// One entry per run of equal names of the sorted columns. The value is the
// last value of the run and the time the last time of the run, each on its
// own, so a value and a time held by two duplicate entries both survive.
// Absent values and zero times become the missing-value code.
VariableList MergeColumns(const VariableList &sortedColumns, const QString &missingValueCode);

// Session end: builds the merged list, has the by-variable ".csv" header and
// ".sps" written, the ".sav" and "vertical.mdb" filled, and appends the
// session to the by-variable ".txt" and ".csv". Leaves the by-variable folder
// current. Returns the list it wrote.
VariableList WriteDataByVariable(const DataSession &session);

// Writes the by-variable ".csv" header into an empty file, ends the file's
// last line and rewrites the ".sps" for the list. Files in the current folder.
void WriteVariableSyntax(const DataSession &session, const VariableList &list);
// The same, adding the files it could not write to failures instead of telling them.
void WriteVariableSyntax(const DataSession &session, const VariableList &list, datafiles::WriteFailures &failures);

} // namespace runner::output
