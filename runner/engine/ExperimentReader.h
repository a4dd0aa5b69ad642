#pragma once

#include <QString>

namespace runner::engine {

// The experiment reader: reads Session().Identity.ExperimentPath for the
// session's ConditionCode, builds the questionnaire list, the response stores
// and the condition's file list, has the data files prepared, orders the
// files and starts the session through SessionHooks::StartExperiment.
// The current folder must be the experiment folder.
//
// On failure it shows the system's message, empties ConditionCode and
// SubjectId, sets QuestionnaireCount and AutoContinue to 0, closes the codes
// dialog and returns false; no session starts.
bool ReadExperimentInfo(const QString &condition);

// The message for an item lacking a required parameter (codes "n", "p", "q";
// any other code shows nothing).
void ReportMissingParameter(const QString &variable, const QString &questionnaire, const QString &code);

// Warns about questionnaires that the condition's file list names more than once.
void CheckRepeatedQuestionnaires();

} // namespace runner::engine
