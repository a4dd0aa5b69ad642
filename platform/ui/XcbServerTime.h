#pragma once

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace platform {

// The X server's own clock, which stamps its events: the SYNC extension's
// system counter "SERVERTIME" (milliseconds), read on a given connection.
// 0 where the server has no such counter.
std::uint32_t FindServerTimeCounter(xcb_connection_t *connection);
std::optional<std::uint64_t> ReadServerTime(xcb_connection_t *connection, std::uint32_t counter);

} // namespace platform
