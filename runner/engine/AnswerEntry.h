#pragma once

#include <QString>

// One answer given so far in the session, for tag substitution.
struct AnswerEntry
{
    QString VarName;
    QString Answer;
};
