#pragma once

#include "runner/engine/SessionCode.h"

#include <QString>

namespace runner::engine {

// What is run and for whom. Set by the runner shell when a run is chosen and
// its codes are accepted, and by the start-up parse of a command line; read
// by the readers, the data output and the item windows.
struct SessionIdentity
{
    QString ExperimentPath;   // full path of the experiment file (or the generated "_que.exp"); empty = nothing chosen
    QString ExperimentTitle;  // file name of the experiment file, with its extension
    QString ExperimentFolder; // folder of the experiment file, never with a trailing separator
    QString SubjectId;        // as entered, from the start list or the command line
    QString ConditionCode;    // as entered
    QString DataRoot;         // folder that holds the run's "data" folder

    // The codes in the forms that lines and paths take them in.
    SessionCode subject() const { return SessionCode(SubjectId); }
    SessionCode condition() const { return SessionCode(ConditionCode); }
};

} // namespace runner::engine
