#pragma once

#include "platform/ServiceSlot.h"

#include <cstdint>
#include <optional>

namespace platform {

// The display server that shows the program's windows. Two things of it
// matter for timing: a round trip, which returns once the server has
// processed every request sent before it (so a frame handed over before it
// has been taken), and the server's own clock, in which it stamps input
// events. The choice of implementation is made once, from the platform the
// application runs on; tests may install their own.
class DisplayServer : public platform::ServiceSlot<DisplayServer>
{
public:
    virtual ~DisplayServer() = default;

    // Returns once every request sent to the server before has been processed.
    virtual void RoundTrip() = 0;
    // The server's clock now (milliseconds, the time base of input event
    // timestamps); nothing where the platform stamps no events with it.
    virtual std::optional<std::uint32_t> ServerTime() = 0;
    // A short name for the log.
    virtual const char *Name() const = 0;

    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): the platform's own.
    static DisplayServer &fallback();
};

} // namespace platform
