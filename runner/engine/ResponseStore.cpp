#include "runner/engine/ResponseStore.h"

#include "runner/engine/SessionState.h"

namespace runner::engine {

bool ResponseStore::store(int questionnaire, int item, int column, const QVariant &answer, qint32 responseTime)
{
    SessionState &s = Session();
    if (!s.Responses.contains(questionnaire, item, column) || !s.ResponseTimes.contains(questionnaire, item, column))
        return false;
    s.Responses(questionnaire, item, column) = answer;
    s.ResponseTimes(questionnaire, item, column) = responseTime;
    return true;
}

bool ResponseStore::storeAnswer(int questionnaire, int item, int column, const QVariant &answer)
{
    SessionState &s = Session();
    if (!s.Responses.contains(questionnaire, item, column))
        return false;
    s.Responses(questionnaire, item, column) = answer;
    return true;
}

bool ResponseStore::storeTime(int questionnaire, int item, int column, qint32 responseTime)
{
    SessionState &s = Session();
    if (!s.ResponseTimes.contains(questionnaire, item, column))
        return false;
    s.ResponseTimes(questionnaire, item, column) = responseTime;
    return true;
}

qint32 ResponseStore::sinceOnset(std::uint32_t moment)
{
    return qint32(moment - Session().ItemOnsetTime);
}

qint32 ResponseStore::stampedTime()
{
    return sinceOnset(Session().ResponseStamp);
}

} // namespace runner::engine
