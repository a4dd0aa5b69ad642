#pragma once

#include <QVariant>

namespace runner::output {

// The session's answers and response times as the data writers see them, at
// questionnaire position, item number and response column (the indices of
// the data layout). An answer is absent (a null variant), a number or a text;
// a time is milliseconds, 0 when none was stored. The by-questionnaire writer
// changes text answers in place.
class AnswerStore
{
public:
    virtual ~AnswerStore() = default;
    virtual QVariant answer(int q, int item, int column) const = 0;
    virtual void setAnswer(int q, int item, int column, const QVariant &value) = 0;
    virtual qint32 responseTime(int q, int item, int column) const = 0;
};

} // namespace runner::output
