#include "platform/Clock.h"

#include <chrono>

namespace platform {

std::uint32_t SteadyClock::milliseconds() const
{
    using namespace std::chrono;
    // steady_clock counts from boot on Linux, as timeGetTime does on Windows;
    // keeping the low 32 bits gives the same wrap-around after about 49.7 days,
    // so differences taken in unsigned arithmetic stay right across the wrap.
    const auto ms = duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

Clock &Clock::fallback()
{
    static SteadyClock steadyClock;
    return steadyClock;
}

} // namespace platform
