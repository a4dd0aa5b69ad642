#pragma once

#include <QVariant>

#include <cstdint>

namespace runner::engine {

// The one writer of the session's response stores (Responses and
// ResponseTimes), cell by cell: (questionnaire, item, response column). Item
// windows reach it through their framework's calls; the sequencers, which
// run outside any item window, call it themselves. A cell the stores do not
// reach is left alone: nothing is written and the call returns false.
class ResponseStore
{
public:
    // The answer and its response time.
    static bool store(int questionnaire, int item, int column, const QVariant &answer, qint32 responseTime);
    // The answer alone (its time is stored apart, or stays as it is).
    static bool storeAnswer(int questionnaire, int item, int column, const QVariant &answer);
    // The response time alone.
    static bool storeTime(int questionnaire, int item, int column, qint32 responseTime);

    // The response time of a moment of the runner's clock: milliseconds
    // from ItemOnsetTime, negative before it.
    static qint32 sinceOnset(std::uint32_t moment);
    // The response time of the input stamped last (ResponseStamp).
    static qint32 stampedTime();
};

} // namespace runner::engine
