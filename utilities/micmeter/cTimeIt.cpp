#include "utilities/micmeter/cTimeIt.h"

#include "platform/Clock.h"

namespace tonnary {

namespace {
std::int32_t now()
{
    return std::int32_t(platform::timeGetTime());
}
} // namespace

void cTimeIt::Start()
{
    m_start = now();
    m_stop = 0;
}

void cTimeIt::StopNow()
{
    m_stop = now();
}

std::int32_t cTimeIt::Result() const
{
    return m_stop == 0 ? -1 : m_stop - m_start;
}

std::int32_t cTimeIt::Elapsed() const
{
    return now() - m_start;
}

} // namespace tonnary
