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

class ManualClock final : public Clock
{
public:
    explicit ManualClock(std::uint32_t start = 1000) : m_now(start) {}
    std::uint32_t milliseconds() const override { return m_now; }
    void advance(std::uint32_t ms) { m_now += ms; }
    void set(std::uint32_t ms) { m_now = ms; }

private:
    std::uint32_t m_now;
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
