#pragma once

#include <QString>

namespace runner::engine {

// One answer given so far in the session, for tag substitution.
struct AnswerEntry
{
    QString VarName;
    QString Answer;
};

} // namespace runner::engine
