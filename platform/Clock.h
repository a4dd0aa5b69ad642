#pragma once

#include "platform/ServiceSlot.h"

#include <cstdint>

namespace platform {

// The system's millisecond clock (timeGetTime): a monotonic clock in
// milliseconds. Tests replace it with a ManualClock.
class Clock : public platform::ServiceSlot<Clock>
{
public:
    virtual ~Clock() = default;
    virtual std::uint32_t milliseconds() const = 0;

    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): the steady clock.
    static Clock &fallback();
};

inline std::uint32_t timeGetTime()
{
    return Clock::instance().milliseconds();
}

class SteadyClock final : public Clock
{
public:
    std::uint32_t milliseconds() const override;
};

// Installs a clock for the lifetime of the object (tests).
class ScopedClock
{
public:
    explicit ScopedClock(Clock *clock) { Clock::setInstance(clock); }
    ~ScopedClock() { Clock::setInstance(nullptr); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
};

} // namespace platform
