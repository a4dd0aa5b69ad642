#pragma once

#include "runner/output/DataSession.h"

namespace runner::output {

// Session start: creates the two data folders, writes the header of the
// by-questionnaire ".csv" into an empty file, ends that file's last line and
// rewrites the ".sps" syntax file from the layout as built. Leaves the
// experiment folder current.
void PrepareDataFiles(const DataSession &session);

// Session end: appends the session to the by-questionnaire ".txt" and ".csv".
// Text answers have "'" and "," replaced in the answer store itself, so the
// by-variable files see the same text. Leaves the by-questionnaire folder
// current (the question order file is written there next).
void WriteDataByQuestionnaire(DataSession &session);

} // namespace runner::output
