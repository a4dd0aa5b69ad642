#pragma once

#include "platform/ServiceSlot.h"

#include <cstdint>
#include <optional>

namespace platform {

// The display server that shows the program's windows. Three things of it
// matter for timing: a round trip, which returns once the server has
// processed every request sent before it (so a frame handed over before it
// has been taken); the server's own clock, in which it stamps input events;
// and, where the server keeps one, its own record of when it drew a frame
// into a window. The choice of implementation is made once, from the
// platform the application runs on; tests may install their own.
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

    // Frame stamps of the native window `window`: WatchFrames prepares them
    // (once per window; false where the server keeps no such record);
    // MarkFrame goes into the request stream just before a frame of the
    // window is painted and flushed; FrameTime, once the frame has been
    // flushed, returns the time on the server's clock at which the server
    // first drew into the window after the mark, however late this process
    // gets to ask. Nothing when nothing was drawn since the mark.
    virtual bool WatchFrames(std::uintptr_t window);
    virtual void MarkFrame(std::uintptr_t window);
    virtual std::optional<std::uint32_t> FrameTime(std::uintptr_t window);

    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): the platform's own.
    static DisplayServer &fallback();
};

} // namespace platform
