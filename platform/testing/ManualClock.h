#pragma once

#include "platform/Clock.h"

namespace platform {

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

} // namespace platform
