#pragma once

namespace runner::engine {

// The questionnaire reader: reads Session().CurrentQuestionnaireFile into
// ItemTable (elements 1..ItemCount, in QuestionNumber order), sets
// CurrentQuestionnaire and a fresh History, warns about duplicate variable
// names, orders the items and hands over to SessionHooks::NextQuestion.
//
// An error shows "<number><description>" and then ends the session through
// SessionHooks::EndSession (the questionnaire does not start); returns false.
bool ReadQuestionnaire();

// Warns about variable names that the item table holds more than once.
void CheckDuplicateVariables();

} // namespace runner::engine
