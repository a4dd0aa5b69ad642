#pragma once

#include <cstdint>

namespace tonnary {

// A millisecond stopwatch on the system's clock; each instance runs alone.
class cTimeIt
{
public:
    void Start();
    void StopNow();
    // Stop minus start, or -1 while not stopped.
    std::int32_t Result() const;
    // Now minus start, stopped or not.
    std::int32_t Elapsed() const;

private:
    std::int32_t m_start = 0;
    std::int32_t m_stop = 0;
};

} // namespace tonnary
